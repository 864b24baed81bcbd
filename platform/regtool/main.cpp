// kova-reg: reads and writes the registry stand-in from the command line, for installers
// and for hand checks. The registry root comes from KOVA_REGISTRY_ROOT or the settings.
#include "platform/RegistryStore.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Exit code 2 marks a malformed command line, apart from 1 for an operation that failed or found
// nothing.
int usage()
{
    QTextStream(stderr) << "usage: kova-reg set KEY NAME VALUE\n"
                           "       kova-reg get KEY NAME\n"
                           "       kova-reg delete KEY [NAME]\n"
                           "       kova-reg list KEY\n"
                           "KEY as \"HKEY_LOCAL_MACHINE\\SOFTWARE\\Name\"; names are exact.\n";
    return 2;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Every command needs at least its own name and a key.
    if (args.size() < 2)
        return usage();
    const QString command = args.at(0);
    RegistryStore key(args.at(1));
    QTextStream out(stdout);
    // Counts include the command word, so set with KEY, NAME and VALUE makes 4. An unquoted value
    // with a space makes 5 and ends in the usage text.
    if (command == QLatin1String("set") && args.size() == 4)
        return key.setValue(args.at(2), args.at(3)) ? 0 : 1;
    if (command == QLatin1String("get") && args.size() == 3) {
        // Tested first so that a script can tell an absent name (exit code 1) from an empty value
        // (a blank line and 0).
        if (!key.contains(args.at(2)))
            return 1;
        out << key.value(args.at(2)).toString() << '\n';
        return 0;
    }
    if (command == QLatin1String("delete") && args.size() == 3)
        return key.remove(args.at(2)) ? 0 : 1;
    // Without a name, the whole key is removed.
    if (command == QLatin1String("delete") && args.size() == 2)
        return key.removeKey() ? 0 : 1;
    if (command == QLatin1String("list") && args.size() == 2) {
        // An absent key gives 1, whereas an existing key with nothing to list prints nothing and
        // gives 0.
        if (!key.exists())
            return 1;
        for (const QString &name : key.childKeys())
            out << name << '=' << key.value(name).toString() << '\n';
        return 0;
    }
    return usage();
}
