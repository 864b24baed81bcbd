// The panel's side of the lesson uploads: its upload state and its list of uploading files.
#include "desktop/DeskTopWidget.h"

void DeskTopWidget::setUploadState(bool idle, bool uploading)
{
    m_isIdle = idle;
    m_isUploading = uploading;
}

void DeskTopWidget::addUploadingFile(const QString &path)
{
    if (!m_autoRecFiles.contains(path))
        m_autoRecFiles.append(path);
}

bool DeskTopWidget::refuseLogoutWhileUploading()
{
    if (!m_isUploading)
        return false;
    showPanelMessage(tr("\n\nCourseware are uploaded, please you in courseware upload again after the "
                        "completion of cancellation.\n"));
    return true;
}
