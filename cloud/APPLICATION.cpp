/*
 * Puts a record back into its empty state, whatever it held before.
 */
#include "cloud/APPLICATION.h"

void APPLICATION::clear()
{
    // Lists the texts by address so that one loop resets them. A text added to the struct must be
    // added here too, or it keeps its old value.
    for (QString *text :
         {&application_id, &application_name, &application_info, &application_zip,
          &application_pic1, &application_pic2, &application_number, &application_pararneters,
          &application_encryption, &localText1, &localText2, &application_stage, &subject,
          &main_program, &size, &application_picUrl, &application_anzhuangbao_name,
          &application_anzhuangbao_url, &application_anzhuangbao_size, &application_must_update,
          &main_integral_classify, &main_integral_value, &application_update_part,
          &application_Installation_package, &syncMark})
        *text = QString();
    localList.clear();
    files.clear();
    localFlag = false;
}
