/*
 * Gives both texts of a new upload record their starting values.
 */
#include "cloud/UploadImageNames.h"

UploadImageNames::UploadImageNames()
    : localPath(QLatin1String(""))
    , serverName(QLatin1String(""))
{
}
