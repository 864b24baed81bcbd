#ifndef CARDDESK_H
#define CARDDESK_H

#include "desktop/PlayResBtnWin.h"
#include "desktop/PreviewResWin.h"
#include "desktop/manageInfoWin.h"
#include "desktop/showDetailWin.h"
#include "tests/store/StoreDesk.h"

#include <QPushButton>
#include <QTranslator>
#include <QWebView>

// A logged-in teacher's panel and resource store against localcloud, with the
// program's translations: cards are made as the store's rows make them, the store
// as their parent.
struct CardDesk
{
    CardDesk()
    {
        if (translator.load(QStringLiteral(":/images/deskTop_eng_ch.qm")))
            QCoreApplication::installTranslator(&translator);
        desk.logIn();
        store = desk.store(QStringLiteral("res"));
        desk.place.cloud.reset();
    }
    ~CardDesk() { QCoreApplication::removeTranslator(&translator); }

    // A resource as the store's loader fills it from the cloud's fixture.
    static RESOURCES_INFO resource(const QString &id, const QString &suffix, const QString &category,
                                   const QString &viewType, const QString &viewValue)
    {
        RESOURCES_INFO res;
        res.clear();
        res.id = id;
        res.main_title = QStringLiteral("资源 ") + id;
        res.main_suffix = suffix;
        res.type = category;
        res.view_type = viewType;
        res.view_value = viewValue;
        res.isVideo = QStringLiteral("0");
        res.isLab = QStringLiteral("0");
        return res;
    }

    PlayResBtnWin *card(const RESOURCES_INFO &res, const QString &userId = QStringLiteral("10002"))
    {
        auto *made = new PlayResBtnWin(0, userId, res, QString(), QString(), store.get());
        made->show();
        return made;
    }

    // The web-service calls, without the pages the views load.
    QStringList functions() const
    {
        QStringList calls = desk.place.functions();
        calls.removeAll(QStringLiteral("portal"));
        return calls;
    }
    int count(const QString &function) const { return functions().count(function); }
    QString portal() const { return PortalBaseUrl; }

    QTranslator translator;
    StoreDesk desk;
    std::unique_ptr<CloudStore> store;
};

#endif
