#ifndef APPLICATION_H
#define APPLICATION_H

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One cloud application, copied freely by value (also through queued signals).
struct APPLICATION
{
    QString application_id;
    QString application_name;
    QString application_info;
    QString application_zip;
    QString application_pic1;
    QString application_pic2;
    QString application_number;
    QString application_pararneters;
    QString application_encryption;
    QString localText1;
    QString localText2;
    QStringList localList;
    QString application_stage;
    QString subject;
    QString main_program;
    QString size;
    QString application_picUrl;
    QString application_anzhuangbao_name;
    QString application_anzhuangbao_url;
    QString application_anzhuangbao_size;
    QString application_must_update;
    QList<QStringList> files;   // per update file: address, target path, number
    QString main_integral_classify;
    QString main_integral_value;
    QString application_update_part;
    bool localFlag = false;
    QString application_Installation_package;
    QString syncMark;

    // Every text and both lists empty, localFlag false.
    void clear();
};

Q_DECLARE_METATYPE(APPLICATION)

#endif
