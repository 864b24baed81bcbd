#ifndef WSAPIFORM_H
#define WSAPIFORM_H

#include <string>

// Builds the form bodies the service reads and picks single values out of its replies.
namespace WsapiForm {

// application/x-www-form-urlencoded escaping of one name or value; a null text is empty.
std::string escape(const char *text);

// count=N&n0=…&v0=…&n1=…; a negative count or missing arrays give count=0.
std::string namedValues(int count, const char *const *names, const char *const *values);
// a1=…[&a2=…]
std::string texts(const char *first, const char *second = nullptr, bool hasSecond = false);
// page=…&size=…&a1=…[&a2=…]
std::string page(int page, int pageSize, const char *first, const char *second, bool hasSecond);

// Text of the first <name>…</name> in a reply, or empty; enough for the few values the
// library itself keeps (code, token, period).
std::string elementText(const std::string &reply, const char *name);

}

#endif
