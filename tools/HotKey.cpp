#include "tools/HotKey.h"

HotKey::HotKey(QWidget *parent)
    : QWidget(parent)
    , boardToolsKey(0x78)   // F9
    , recordKey(0x79)       // F10
    , pauseKey(0x7A)        // F11
{
    commandNames = QStringList{tr("Copy(Ctrl+C)"), tr("Paste(Ctrl+V)"), tr("PasteText(Ctrl+Shift+V)"),
                    tr("PastePicture(Ctrl+Alt+V)"), tr("Cut(Ctrl+X)"), tr("Clone(Ctrl+D)"),
                    tr("Delete(Del)"), tr("Combine(Ctrl+B)"), tr("Record(F10)"),
                    tr("Pause(F11)"), tr("ScreenCapture(Ctrl+Q)"),
                    tr("ReEditRichText(Ctrl+E)"), tr("Link(Ctrl+K)"),
                    tr("StrokeOrder(Ctrl+R)"), tr("MediaPlay(Ctrl+P)"),
                    tr("OpenOffice(Ctrl+O)"), tr("Dictionary(Ctrl+F)"),
                    tr("The centre of a circle(Ctrl+S)"), tr("Lock(Ctrl+L)"),
                    tr("Top(Ctrl+T)"), tr("Flush left(Ctrl+Left)"),
                    tr("Flush middle(Ctrl+Up)"), tr("Flush right(Ctrl+Right)"),
                    tr("More transparent(Ctrl+-)"), tr("Less transparent(Ctrl++)")};
}

void HotKey::on_close_btn_clicked()
{
    hide();
}
