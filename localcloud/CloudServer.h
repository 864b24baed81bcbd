#ifndef CLOUDSERVER_H
#define CLOUDSERVER_H

#include "localcloud/FaultTable.h"
#include "localcloud/RequestLog.h"
#include "localcloud/UploadStore.h"
#include "localcloud/WsapiService.h"

#include <httplib.h>

#include <QJsonObject>

#include <string>

// The development cloud on one port:
//   POST /wsapi/{function}   the web service (form body, X-Wsapi-Token, XML reply)
//   GET  /files/…            downloads, with Range (206, 416)
//   POST /upload             the chunked upload (header operate_type)
//   GET  anything else       a small portal page
// and, for tests: GET /__log, POST /__reset, POST /__fault, GET /__uploaded?name=…
class CloudServer
{
public:
    CloudServer();
    ~CloudServer();

    // Binds to host and port (0: any free port); the bound port, or -1.
    int bind(const std::string &host, int port);
    // Serves until stop(); false when serving failed.
    bool run();
    void stop();

private:
    void routes();
    void wsapi(const httplib::Request &req, httplib::Response &res);
    void upload(const httplib::Request &req, httplib::Response &res);
    void get(const httplib::Request &req, httplib::Response &res);
    void serveFile(const httplib::Request &req, httplib::Response &res);
    void portal(const httplib::Request &req, httplib::Response &res);
    void setFault(const httplib::Request &req, httplib::Response &res);
    void reset();

    QJsonObject logEntry(const httplib::Request &req) const;
    QString hostOf(const httplib::Request &req) const;

    httplib::Server m_server;
    RequestLog m_log;
    FaultTable m_faults;
    WsapiService m_service;
    UploadStore m_uploads;
    std::string m_host;
    int m_port = -1;
};

#endif
