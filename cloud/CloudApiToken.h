#ifndef CLOUDAPITOKEN_H
#define CLOUDAPITOKEN_H

// The login token the cloud library keeps for the process.
namespace CloudApi {

// The token's lifetime in seconds; 0 when the cloud did not tell it.
int tokenPeriod();
// True when the library renewed the token.
bool refreshToken();

}

#endif
