// Dict: the dictionary window over the text in the shared segment "vantrel_dict".
#include "dictprogram/DictWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    DictWindow window;
    window.readSegment();
    window.show();
    return app.exec();
}
