/*
 * Builds and frees a growing array of name and value strings ended by a null name. The list owns
 * its strings, and a set may move the array, so the caller must go on with the returned pointer.
 */
#include "items/PropertyList.h"

#include <cstdlib>
#include <cstring>

namespace {

char *propertyListCopy(const char *text)
{
    if (!text)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    auto *copy = static_cast<char *>(std::malloc(size));
    if (copy)
        std::memcpy(copy, text, size);
    return copy;
}
}

PropertyList propertyListSet(PropertyList list, const char *name, const char *value)
{
    if (!name)
        return list;
    size_t count = 0;
    for (; list && list[count].name; ++count) {
        if (std::strcmp(list[count].name, name) != 0)
            continue;
        // Copied before the old value is freed, so value may point into the list itself. A null
        // value is stored as an empty string.
        char *copy = propertyListCopy(value ? value : "");
        if (!copy) {
            propertyListFree(list);
            return nullptr;
        }
        std::free(list[count].value);
        list[count].value = copy;
        return list;
    }
    // Room for the new pair and the end pair: two existing pairs make four slots.
    auto *grown = static_cast<voim_Property *>(std::realloc(list, (count + 2) * sizeof(voim_Property)));
    if (!grown) {
        propertyListFree(list);
        return nullptr;
    }
    grown[count].name = propertyListCopy(name);
    grown[count].value = propertyListCopy(value ? value : "");
    grown[count + 1].name = nullptr;
    grown[count + 1].value = nullptr;
    if (!grown[count].name || !grown[count].value) {
        std::free(grown[count].name);
        std::free(grown[count].value);
        // Ends the list at the failed pair, so that the call below frees just the earlier ones.
        grown[count].name = nullptr;
        propertyListFree(grown);
        return nullptr;
    }
    return grown;
}

void propertyListFree(PropertyList list)
{
    if (!list)
        return;
    for (size_t i = 0; list[i].name; ++i) {
        std::free(list[i].name);
        std::free(list[i].value);
    }
    std::free(list);
}
