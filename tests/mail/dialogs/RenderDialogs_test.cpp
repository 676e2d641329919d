/*
 * Builds each mail dialog with sample data, shows it and saves a screenshot of it to the temporary
 * folder for a person to inspect. One shared helper does the show, the event processing and the
 * save, so each picture is named after its dialog. The attachments dialog is rendered both
 * outgoing and received, and the summary both filled and empty.
 */
#include "mail/MailAttachForm.h"
#include "mail/MailConnectForm.h"
#include "mail/MailHeaderForm.h"
#include "mail/MailKoiForm.h"
#include "mail/MailSummaryForm.h"

#include <QApplication>
#include <QDir>
#include <QStringDecoder>
#include <gtest/gtest.h>

// Not a check: renders the mail dialogs for a person to look at. Run with
// --gtest_also_run_disabled_tests; the pictures go to the system's temporary folder.
TEST(MailDialogs, DISABLED_RenderDialogs)
{
    const QString dir = QDir::tempPath();
    // Processing events after show() lets layout and painting finish before grab(). The file name
    // is the temporary folder plus name plus ".png".
    const auto save = [&dir](QWidget &dialog, const char *name) {
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    };
    qb::TmattachForm attachOut(QStringLiteral("/home/anna/Documents/report-2021.pdf\n/home/anna/Pictures/trip.jpg"),
                               true, [] { return QStringList(); });
    save(attachOut, "dialog-mail-attachments-outgoing");
    // Received case with an empty chooser, so Attach... is disabled in the picture.
    qb::TmattachForm attachIn(QStringLiteral("report-2021.pdf"), false, {});
    save(attachIn, "dialog-mail-attachments-received");
    // The header lines are separated by "\n" only, and the dialog shows them as given.
    qb::TmheaderForm header(QStringLiteral(
        "Return-Path: <anna@example.org>\nReceived: from mx.example.org (mx.example.org [192.0.2.7]) by "
        "pop.example.net with ESMTPS id 4FqL2x; Tue, 02 Mar 2021 10:00:00 +0300\nMessage-ID: "
        "<20210302070000.1234@example.org>\nFrom: Anna Berg <anna@example.org>\nTo: boris@example.net\n"
        "Subject: Minutes\nDate: Tue, 02 Mar 2021 10:00:00 +0300\nMIME-Version: 1.0\n"
        "Content-Type: text/plain; charset=koi8-r"));
    save(header, "dialog-mail-header");
    QStringDecoder as1251("windows-1251", QStringDecoder::Flag::Stateless);
    // The raw bytes are decoded as Windows-1251, the way the mail reader stores a body, so the
    // KOI8-R dialog has text to convert.
    qb::TmKOIForm koi(as1251.decode(QByteArray("\xE4\xCF\xC2\xD2\xD9\xCA \xC4\xC5\xCE\xD8!\r\n\r\n"
                                               "\xF0\xD2\xC9\xD3\xD9\xCC\xC1\xC0 \xD0\xD2\xCF\xD4\xCF\xCB\xCF\xCC. "
                                               "Meeting at 10:30.\r\n")));
    save(koi, "dialog-mail-koi8r");
    // Each row gives a sender, a subject and a number.
    qb::TmSummaryForm summary(
        {{QStringLiteral("Anna Berg <anna@example.org>"), QStringLiteral("Minutes"), 1834},
         {QStringLiteral("Boris <boris@example.net>"), QStringLiteral("Photos from the trip to the hills"), 5242880},
         {QStringLiteral("newsletter@example.com"), QStringLiteral("Weekly digest"), 48211}});
    save(summary, "dialog-mail-summary");
    // An empty list shows how the summary looks with no rows.
    qb::TmSummaryForm empty({});
    save(empty, "dialog-mail-summary-empty");
    qb::TMailConnectForm connect(QStringLiteral("anna"), QStringLiteral("secret"));
    save(connect, "dialog-mail-identification");
}
