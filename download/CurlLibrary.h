#ifndef CURLLIBRARY_H
#define CURLLIBRARY_H

#include <QString>

#include <curl/curl.h>

// libcurl with its TLS, LDAP, Kerberos and SSH chain is a fifth of the libraries a start
// would map, and a start transfers nothing. The program does not link it: the first
// transfer loads it (and initialises it once) and it stays loaded. Where it cannot be
// loaded, entries() is null, the reason is logged once, and transfers fail as ones that
// could not be handed to curl.
namespace CurlLibrary {

struct Entries
{
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_pause) easy_pause = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_setopt) multi_setopt = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_socket_action) multi_socket_action = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
};

// The entry points, loading the library on the first call; null where it is missing.
const Entries *entries();
QString failure();

}

#endif
