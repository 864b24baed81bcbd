import QtQuick 2.15

// The area that puts an entry on the board. It shows nothing and takes no action.
Item {
    width: 22
    height: 20
}
