/*
 * Resets a resource record by assigning the same text to its 20 members.
 */
#include "cloud/RESOURCES_INFO.h"

void RESOURCES_INFO::clear()
{
    const QString empty(QLatin1String(""));
    // A text added to the struct must be added here too, or it keeps its old value.
    for (QString *text : {&id, &main_title, &main_suffix, &main_tag, &main_content, &thumbnail,
                          &main_url, &main_size, &type, &main_integral_classify, &view_value,
                          &main_integral_value, &isVideo, &isLab, &v_id, &property, &view_type,
                          &syncMark, &LabType, &is_download})
        *text = empty;
}
