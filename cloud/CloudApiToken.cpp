#include "cloud/CloudApiToken.h"

#include "netinterface/Tessaron_NetInterface.h"

namespace CloudApi {

int tokenPeriod()
{
    return wsapi_tokenPeriod();
}

bool refreshToken()
{
    return wsapi_refreshToken();
}

}
