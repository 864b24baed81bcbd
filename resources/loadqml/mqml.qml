import QtQuick 2.15

// The page strip's list: one framed thumbnail per page; a click reports the position.
Rectangle {
    id: pagebrowse
    width: 478
    height: 76
    color: "#E9E9E9"

    signal tcpMsg(int num)

    ListView {
        id: pageList
        objectName: "pageList"
        anchors.fill: parent
        orientation: ListView.Horizontal
        model: MyBrowseModel
        delegate: pageDelegate
    }

    Component {
        id: pageDelegate

        Item {
            id: page
            width: 96
            height: 76

            Rectangle {
                x: -1
                y: 0
                width: 86
                height: 70
                color: "#E9E9E9"
            }

            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onEntered: page.state = "active"
                onExited: page.state = "noactive"
                onPressed: page.state = "noactive"
                onClicked: {
                    page.forceActiveFocus()
                    pagebrowse.tcpMsg(index)
                    console.log(index)
                }
            }

            // The frame and the snapshot share one centre, the snapshot on top.
            Item {
                id: thumbnail
                x: 0
                y: 2
                width: 86
                height: 70

                Image {
                    anchors.centerIn: parent
                    width: 86
                    height: 70
                    source: imgSource
                }
                Image {
                    anchors.centerIn: parent
                    width: 84
                    height: 68
                    source: imgPageSource
                    cache: false
                }
            }

            states: [
                State {
                    name: "active"
                    when: page.activeFocus
                    PropertyChanges { target: thumbnail; scale: 1.3 }
                },
                State {
                    name: "noactive"
                    PropertyChanges { target: thumbnail; scale: 1.0 }
                }
            ]
            transitions: Transition {
                NumberAnimation { properties: "scale"; duration: 100 }
            }
        }
    }

    transitions: Transition {
        NumberAnimation { properties: "x,opacity"; duration: 600; easing.type: Easing.OutQuint }
    }
}
