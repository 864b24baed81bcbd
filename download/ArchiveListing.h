#ifndef ARCHIVELISTING_H
#define ARCHIVELISTING_H

#include <QList>
#include <QString>

// What an archive holds, as 7-Zip lists it ("7z l -slt"), and the check made before
// anything is unpacked: no entry may land outside the target folder.
class ArchiveListing
{
public:
    struct Entry {
        QString path;               // as stored in the archive
        bool folder = false;
        bool symbolicLink = false;
        QString linkTarget;         // a symbolic link's target when the format keeps it
        QString hardLinkTarget;     // non-empty for a hard link (tar)
        bool device = false;        // a device, pipe or socket rather than a plain file
    };

    enum class LinkRule {
        RefuseLinks,          // any link refuses the archive
        RefuseLinksLeaving    // links stay only when they resolve inside the target
    };

    // Runs 7-Zip and parses its listing. False, with a reason, when the archive
    // cannot be read, 7-Zip fails or does not end within timeoutMs.
    static bool list(const QString &archivePath, QList<Entry> *entries, QString *error = nullptr,
                     int timeoutMs = 60000);

    // The entries of a technical listing's output (the part after "----------").
    static QList<Entry> parse(const QString &listingOutput);

    // Empty when every entry is acceptable; else why the archive is refused.
    static QString refusal(const QList<Entry> &entries, LinkRule rule);

    // list + refusal: true only for an archive that may be unpacked.
    static bool check(const QString &archivePath, LinkRule rule, QString *error = nullptr,
                      int timeoutMs = 60000);

    // A stored path that is absolute (also "C:" or "\\" forms) or has a ".." segment.
    static bool pathLeaves(const QString &path);
};

#endif
