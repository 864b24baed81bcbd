#ifndef ZINNIALIBRARY_H
#define ZINNIALIBRARY_H

#include <QString>

#include <zinnia.h>

// zinnia classifies the handwriting panel's characters, which no start needs. The
// program does not link it: the first model opened loads the library (from the thread of
// the panel's engine) and it stays loaded. Where it cannot be loaded, entries() is null,
// the reason is logged once, and no model opens.
namespace ZinniaLibrary {

struct Entries
{
    decltype(&::zinnia_recognizer_new) recognizer_new = nullptr;
    decltype(&::zinnia_recognizer_destroy) recognizer_destroy = nullptr;
    decltype(&::zinnia_recognizer_open) recognizer_open = nullptr;
    decltype(&::zinnia_recognizer_classify) recognizer_classify = nullptr;
    decltype(&::zinnia_character_new) character_new = nullptr;
    decltype(&::zinnia_character_destroy) character_destroy = nullptr;
    decltype(&::zinnia_character_set_width) character_set_width = nullptr;
    decltype(&::zinnia_character_set_height) character_set_height = nullptr;
    decltype(&::zinnia_character_add) character_add = nullptr;
    decltype(&::zinnia_result_size) result_size = nullptr;
    decltype(&::zinnia_result_value) result_value = nullptr;
    decltype(&::zinnia_result_destroy) result_destroy = nullptr;
};

// The entry points, loading the library on the first call; null where it is missing.
const Entries *entries();
QString failure();

}

#endif
