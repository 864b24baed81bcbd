import QtQuick 2.15
import "content"

// The local resource list: one entry per downloaded resource. An entry opens its file
// with a click on its picture, shows its details, or in delete mode deletes itself.
Rectangle {
    id: root
    width: 186
    height: 460
    color: "transparent"

    signal sigOpenRes(string path)

    ListView {
        id: list
        objectName: "resList"
        anchors.fill: parent
        clip: true
        model: myModel
        delegate: entryDelegate
    }

    Component {
        id: entryDelegate

        Item {
            id: entry
            objectName: "entry" + index
            width: list.width
            height: 70
            state: "Show"

            property bool removing: RemoveFlag !== "normal"

            Connections {
                target: desktop
                function onBackToView() { entry.state = "Show" }
            }

            BorderImage {
                id: itemBk
                anchors.fill: parent
                source: "content/pics/itemBk.png"
                border { left: 6; top: 6; right: 6; bottom: 6 }
                visible: entry.state !== "Details"
            }

            Rectangle {
                id: background
                anchors.fill: parent
                color: "transparent"
                opacity: 0.7
            }

            Row {
                id: topRow
                x: 10
                y: 12
                spacing: 10

                Image {
                    id: picture
                    objectName: "picture"
                    width: 48
                    height: 48
                    source: imgPath.charAt(0) === "/"
                            ? "file://" + imgPath.split("/").map(encodeURIComponent).join("/") : imgPath
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true

                    Image {
                        anchors.fill: parent
                        source: "content/pics/2.png"
                        visible: pictureMouse.containsMouse
                    }

                    MouseArea {
                        id: pictureMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            if (RemoveFlag === "normal")
                                root.sigOpenRes(resourcePath)
                        }
                    }
                }

                Text {
                    id: titleText
                    width: entry.width - picture.width - 30
                    text: title
                    color: "#dbdcdd"
                    font.bold: true
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }

            Image {
                id: deleteMark
                width: 48
                height: 48
                x: 34 - width / 2
                y: 36 - height / 2
                source: "content/pics/1.png"
                visible: entry.removing
            }

            Item {
                id: details
                objectName: "details"
                x: 10
                y: 80
                width: entry.width - 20
                height: entry.height - y - 10
                opacity: 0
                visible: opacity > 0

                Column {
                    id: facts
                    width: parent.width
                    spacing: 4

                    Text {
                        width: parent.width
                        wrapMode: Text.WrapAnywhere
                        color: "white"
                        font.pixelSize: 13
                        textFormat: Text.StyledText
                        text: "<b>资源标题：</b>" + title
                    }
                    Text {
                        width: parent.width
                        color: "white"
                        font.pixelSize: 13
                        textFormat: Text.StyledText
                        text: "<b>资源大小：</b>" + resourceSize
                    }
                    Text {
                        width: parent.width
                        color: "white"
                        font.pixelSize: 13
                        textFormat: Text.StyledText
                        text: "<b>关键字：</b>" + resourceKey
                    }
                    Text {
                        color: "white"
                        font.pixelSize: 13
                        font.bold: true
                        text: "资源描述："
                    }
                }

                Flickable {
                    id: describe
                    anchors.top: facts.bottom
                    anchors.topMargin: 4
                    anchors.bottom: parent.bottom
                    width: parent.width
                    clip: true
                    contentWidth: width
                    contentHeight: info.height
                    flickableDirection: Flickable.VerticalFlick

                    Text {
                        id: info
                        width: describe.width
                        wrapMode: Text.WrapAnywhere
                        color: "white"
                        font.pixelSize: 13
                        text: resourceInfo
                    }
                }

                Image {
                    anchors.top: describe.top
                    anchors.horizontalCenter: describe.horizontalCenter
                    source: "content/pics/moreUp.png"
                    visible: describe.contentY > 0
                }
                Image {
                    anchors.bottom: describe.bottom
                    anchors.horizontalCenter: describe.horizontalCenter
                    source: "content/pics/moreDown.png"
                    visible: describe.contentY + describe.height < describe.contentHeight
                }
            }

            AddButton {
                id: addArea
                anchors.right: parent.right
                anchors.rightMargin: 60
                y: 44
                opacity: BoardModeFlag === "mouseMode" ? 0 : 1
            }

            TextButton {
                id: detailsButton
                objectName: "detailsButton"
                anchors.right: parent.right
                anchors.rightMargin: 5
                y: 45
                text: entry.state === "Details" ? "返回" : "详情"
                opacity: entry.removing ? 0 : 0.8
                enabled: !entry.removing
                onClicked: entry.state = entry.state === "Details" ? "Show" : "Details"
            }

            RemoveButton {
                id: removeButton
                objectName: "removeButton"
                anchors.right: parent.right
                anchors.rightMargin: 5
                y: 45
                opacity: entry.removing ? 0.8 : 0
                enabled: entry.removing
                onClicked: {
                    if (entry.state !== "Show")
                        return
                    // The list is filled anew by the deletion: this entry must not be
                    // in the middle of its own click when it goes.
                    var id = resourceId, path = resourcePath, picture = imgPath
                    Qt.callLater(function() { desktop.removeLocalResource(id, path, picture) })
                }
            }

            states: [
                State {
                    name: "Show"
                    PropertyChanges { target: background; opacity: 0.7 }
                },
                State {
                    name: "Details"
                    PropertyChanges { target: background; color: "#171717"; opacity: 0.5 }
                    PropertyChanges { target: picture; width: 60; height: 60 }
                    PropertyChanges { target: details; opacity: 1 }
                    PropertyChanges { target: entry; height: list.height }
                    PropertyChanges { target: entry.ListView.view; explicit: true; contentY: entry.y; interactive: false }
                }
            ]

            transitions: Transition {
                ParallelAnimation {
                    ColorAnimation { property: "color"; duration: 500 }
                    NumberAnimation { properties: "width,height,opacity,contentY,x,y"; duration: 300 }
                }
            }
        }
    }
}
