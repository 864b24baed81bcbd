#ifndef RESOURCES_INFO_H
#define RESOURCES_INFO_H

#include <QMetaType>
#include <QString>

// One cloud resource, copied freely by value (also through queued signals).
struct RESOURCES_INFO
{
    QString id;
    QString main_title;
    QString main_suffix;
    QString main_tag;
    QString main_content;
    QString thumbnail;
    QString main_url;
    QString main_size;
    QString type;
    QString main_integral_classify;
    QString view_value;
    QString main_integral_value;
    QString isVideo;
    QString isLab;
    QString v_id;
    QString property;
    QString view_type;
    QString syncMark;
    QString LabType;
    QString is_download;

    // All 20 texts empty and not null.
    void clear();
};

Q_DECLARE_METATYPE(RESOURCES_INFO)

#endif
