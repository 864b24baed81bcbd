// outputppt / outputword: the document (first argument) becomes page pictures in "tmp/"
// of the working folder. The second argument is taken and not used. The screen size
// comes from KOVA_SCREEN_SIZE ("1920x1080").
#include "officeconvert/OfficeConverter.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s document [n]\n", argv[0]);
        return 2;
    }
    const QSize screen = screenSizeFrom(qEnvironmentVariable("KOVA_SCREEN_SIZE"), QSize(1920, 1080));
    const auto kind = KOVA_CONVERT_TEXT_DOCUMENT ? OfficeConverter::TextDocument
                                                 : OfficeConverter::Presentation;
    OfficeConverter converter(kind, QDir::currentPath(), screen);
    if (!converter.convert(args.at(1))) {
        std::fprintf(stderr, "%s\n", qPrintable(converter.error()));
        return 1;
    }
    return 0;
}
