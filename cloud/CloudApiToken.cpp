/*
 * Passes both token calls straight to the library and returns its answers.
 */
#include "cloud/CloudApiToken.h"

#include "cloud/NetInterfaceLibrary.h"

namespace CloudApi {

int tokenPeriod()
{
    return NetInterface::wsapi_tokenPeriod();
}

bool refreshToken()
{
    return NetInterface::wsapi_refreshToken();
}

}
