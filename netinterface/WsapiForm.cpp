/*
 * Turns C strings into percent-escaped form bodies and cuts one value out of a reply by plain text
 * search. The names and values callers pass for a body go through escape, so a '&' or '=' inside
 * one can't be taken for a separator.
 */
#include "netinterface/WsapiForm.h"

namespace WsapiForm {

std::string escape(const char *text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    if (!text)
        return out;
    for (const char *p = text; *p; ++p) {
        // Unsigned, because a negative char would index hex out of range. The byte 0xE9 gives
        // hex[14] and hex[9], so %E9; a space becomes %20, not a plus.
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
            || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0f];
        }
    }
    return out;
}

std::string namedValues(int count, const char *const *names, const char *const *values)
{
    if (count < 0 || (count > 0 && (!names || !values)))
        count = 0;
    std::string body = "count=" + std::to_string(count);
    for (int i = 0; i < count; ++i) {
        const std::string index = std::to_string(i);
        body += "&n" + index + '=' + escape(names[i]);
        body += "&v" + index + '=' + escape(values[i]);
    }
    return body;
}

std::string texts(const char *first, const char *second, bool hasSecond)
{
    std::string body = "a1=" + escape(first);
    // The flag decides, not the pointer: a null second with hasSecond set still sends an empty a2.
    if (hasSecond)
        body += "&a2=" + escape(second);
    return body;
}

std::string page(int page, int pageSize, const char *first, const char *second, bool hasSecond)
{
    return "page=" + std::to_string(page) + "&size=" + std::to_string(pageSize) + '&'
        + texts(first, second, hasSecond);
}

std::string elementText(const std::string &reply, const char *name)
{
    // The tag must match exactly, so one with attributes isn't found. Entities in the text come
    // back undecoded.
    const std::string open = std::string("<") + name + '>';
    const std::string close = std::string("</") + name + '>';
    const std::size_t start = reply.find(open);
    if (start == std::string::npos)
        return std::string();
    const std::size_t from = start + open.size();
    const std::size_t end = reply.find(close, from);
    if (end == std::string::npos)
        return std::string();
    return reply.substr(from, end - from);
}

}
