/*
 * Answers a download of a fixture file, whole or as one byte range, and bends the answer by the
 * given fault. Faults that replace the answer are settled first, then the range decides status and
 * slice, and last a provider sends the slice piece by piece. Stalls and pauses wait on the fault
 * table, so stopping the server ends them early.
 */
#include "localcloud/FileServing.h"

#include <QRegularExpression>

#include <memory>

namespace {

const qint64 PieceBytes = 256 * 1024;
const int StallCheckMs = 20;
const int MaxStallMs = FaultTable::MaxHoldSeconds * 1000;

std::string bytes(const QByteArray &b)
{
    return std::string(b.constData(), size_t(b.size()));
}

// Sends the slice [first, first + length) of the file as the body, bent by the fault.
httplib::ContentProvider bodyProvider(const FixtureFile &file, qint64 first, const Fault &fault,
                                      FaultTable &faults)
{
    return [file, first, fault, &faults](size_t offset, size_t length, httplib::DataSink &sink) {
        const bool stall = fault.kind == QLatin1String("stall");
        const bool cut = fault.kind == QLatin1String("cut");
        const bool trickle = fault.kind == QLatin1String("trickle") && fault.after > 0;
        // Offset counts from the start of the slice, not of the file, and so does the fault's
        // "after".
        qint64 piece = qMin<qint64>(qint64(length), PieceBytes);
        if (stall || cut) {
            if (qint64(offset) >= fault.after) {
                // Returning false makes the library drop the connection with the body incomplete;
                // a stall merely delays that.
                if (stall) {
                    // Hold the connection open, sending nothing, until the client leaves.
                    for (int held = 0; held < MaxStallMs && sink.is_writable(); held += StallCheckMs) {
                        if (faults.waitForStop(StallCheckMs))
                            break;
                    }
                }
                return false;
            }
            // Ends the piece exactly at the limit: with after 300000, a large file goes out as
            // 262144 and then 37856 bytes, and the next call stops.
            piece = qMin(piece, fault.after - qint64(offset));
        }
        if (trickle) {
            piece = qMin(piece, fault.after);
            // The first piece goes out at once; the pause comes before each later one.
            if (offset > 0 && faults.waitForStop(fault.interval))
                return false;
        }
        const QByteArray data = file.slice(first + qint64(offset), piece);
        return sink.write(data.constData(), size_t(data.size()));
    };
}

}

// A header that is missing, malformed or lists several ranges leaves "asked" unset, and the whole
// file is served. For 1000 bytes, "bytes=-200" gives 800 to 999, and "bytes=900-5000" is trimmed
// to 900 to 999.
ByteRange parseRange(const QString &header, qint64 size)
{
    ByteRange range;
    static const QRegularExpression one(QStringLiteral("^\\s*bytes\\s*=\\s*(\\d*)\\s*-\\s*(\\d*)\\s*$"));
    const QRegularExpressionMatch match = one.match(header);
    if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty()))
        return range;
    range.asked = true;
    if (match.captured(1).isEmpty()) {
        const qint64 suffix = match.captured(2).toLongLong();
        // A suffix of zero bytes, or any suffix of an empty file, selects nothing and so leads to
        // a 416.
        if (suffix <= 0 || size == 0)
            return range;
        range.first = qMax<qint64>(0, size - suffix);
        range.last = size - 1;
    } else {
        range.first = match.captured(1).toLongLong();
        range.last = match.captured(2).isEmpty() ? size - 1
                                                 : qMin(size - 1, match.captured(2).toLongLong());
        if (range.first >= size || range.last < range.first)
            return range;
    }
    range.satisfiable = true;
    return range;
}

void serveFixtureFile(const httplib::Request &req, httplib::Response &res, const FixtureFile &file,
                      const Fault &fault, FaultTable &faults)
{
    const QString kind = fault.kind;
    if (kind == QLatin1String("status")) {
        res.status = fault.status > 0 ? fault.status : 500;
        res.set_content(bytes(fault.body), "text/plain");
        return;
    }
    if (kind == QLatin1String("redirect")) {
        res.status = fault.status >= 300 && fault.status < 400 ? fault.status : 302;
        res.set_header("Location", fault.location.isEmpty() ? req.path : fault.location.toStdString());
        res.set_content(bytes(fault.body), "text/html");
        return;
    }

    const qint64 size = file.size();
    const std::string type = (kind == QLatin1String("type") ? fault.contentType : file.contentType).toStdString();
    res.set_header("Accept-Ranges", "bytes");
    ByteRange range;
    // Skipping the parse leaves the range unasked, so the client gets the full file despite its
    // Range header.
    if (kind != QLatin1String("whole-file"))
        range = parseRange(QString::fromStdString(req.get_header_value("Range")), size);
    // The range-416 fault needs a Range header to act; a plain request still gets the file.
    if (range.asked && (!range.satisfiable || kind == QLatin1String("range-416"))) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(size));
        if (!fault.body.isEmpty())
            res.set_content(bytes(fault.body), "text/html");
        return;
    }
    qint64 first = 0;
    qint64 length = size;
    if (range.asked) {
        res.status = 206;
        first = range.first;
        // Both ends are inclusive: 900 to 999 is 100 bytes.
        length = range.last - range.first + 1;
        res.set_header("Content-Range", "bytes " + std::to_string(range.first) + '-'
                                            + std::to_string(range.last) + '/' + std::to_string(size));
    }
    // Only an empty file gets here, since a satisfiable range holds at least one byte. No provider
    // runs, so stall, cut and trickle have no effect.
    if (length == 0) {
        res.set_content(std::string(), type);
        return;
    }
    if (kind == QLatin1String("no-length")) {
        const httplib::ContentProvider body = bodyProvider(file, first, fault, faults);
        // A chunked body has no announced length, so the end must be signalled with done(); the
        // remaining length is worked out on each call to keep the last piece inside the slice.
        res.set_chunked_content_provider(type, [body, length](size_t offset, httplib::DataSink &sink) {
            if (qint64(offset) >= length) {
                sink.done();
                return true;
            }
            return body(offset, size_t(length - qint64(offset)), sink);
        });
        return;
    }
    res.set_content_provider(size_t(length), type, bodyProvider(file, first, fault, faults));
}
