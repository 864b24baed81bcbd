import QtQuick 2.15

// A small rounded button with white text; lighter blue, darker while the pointer is on it.
Rectangle {
    id: button
    property alias text: label.text
    signal clicked

    width: label.width + 20
    height: label.height + 6
    radius: 2
    color: mouse.containsMouse ? "#236fc7" : "#6299dc"
    Behavior on color { ColorAnimation { duration: 500 } }

    Text {
        id: label
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 12
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
