import QtQuick 2.15

// The entry's delete button: the look of the text button, its own text.
TextButton {
    text: "删除"
}
