// SPDX-License-Identifier: MIT
#include "main/window/startup.h"

#include "main/app/appstate.h"
#include "main/app/folderpath.h"
#include "main/browser/cachesweep.h"
#include "main/window/formmain.h"
#include "main/window/formsplash.h"
#include "main/window/mainparts.h"
#include "main/window/registration.h"
#include "main/window/startmessages.h"
#include "platform/com/activation.h"
#include "platform/filenames/ownfiles.h"
#include "platform/instance/closeasuser.h"
#include "platform/instance/firstidle.h"
#include "platform/instance/singleinstance.h"
#include "platform/instance/startupthreads.h"
#include "platform/instance/terminationrequests.h"
#include "platform/registry/registry.h"
#include "platform/settings/settings.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/prompter.h"

#include <QApplication>

#include <cstdio>
#include <optional>

namespace sketra {

namespace {

constexpr char InstanceName[] = "sketra";

} // namespace

int Main(QApplication &app)
{
    const std::unique_ptr<ui::Prompter> prompter = ui::makePrompter();

    // Decided before any setting, registry entry or file is touched.
    const instance::SingleInstance running(QString::fromLatin1(InstanceName));
    if (!running.isFirst()) {
        prompter->ask(startPrompt(StartMessage::AlreadyRunning));
        return 1;
    }

    // What a run killed while it wrote the settings or the registrations
    // left beside the hives goes before they are read.
    reg::Registry().removeLeftovers();

    const std::unique_ptr<ui::Dialogs> dialogs = ui::makeDialogs();
    ui::GioDesktop desktop;
    AppState state;
    // By its bytes: Qt's own folder of the program turns a folder named in
    // GBK into U+FFFD, where neither the libraries nor the data files are.
    const QString programFolder = filenames::programFolder();
    // Without it the data files and libraries would be looked for in the
    // current folder.
    if (programFolder.isEmpty()) {
        prompter->ask(startPrompt(StartMessage::NoProgramFolder));
        return 1;
    }

    const instance::StartupThreads drawingOnOneThread;
    FormSplash splash(state);
    splash.show();
    QCoreApplication::processEvents();

    // The libraries beside the program are registered by their absolute
    // paths, and the outcome is known before the root is created.
    QString failures;
    for (const Registration &r : registerProgramLibraries(folderPath(programFolder))) {
        if (!r.ok()) {
            std::fprintf(stderr, "sketra: %s\n", qPrintable(r.error));
            failures += QLatin1Char('\n') + r.error;
        }
    }
    try {
        state.Brantel = com::create<brantel::_Brantel>(brantel::CLSID_Brantel.toString());
    } catch (const com::Error &e) {
        ui::Prompt p = startPrompt(StartMessage::LibraryUnavailable);
        p.text += QLatin1Char('\n') + e.description + failures;
        splash.close();
        prompter->ask(p);
        return 1;
    }
    try {
        const auto log = state.Brantel->Log();
        log->setPath(programFolder);
        log->setTitle(QStringLiteral("Sketra"));
    } catch (const com::Error &) {
        // The program writes nothing to this log itself.
    }

    settings::Store store;
    int code = 0;
    {
        FormMain form({state, store, *prompter, *dialogs, desktop}, programFolder);
        // Asked from outside to end (log-out, kill): close as the user would,
        // so the work files go and the settings are kept.
        instance::TerminationRequests termination;
        QObject::connect(&termination, &instance::TerminationRequests::requested, &form,
                         [&form] { instance::closeAsTheUserWould(&form); });
        // Timing the start-up from outside: once up and idle, say so on the
        // standard output and close as above.
        std::optional<instance::FirstIdle> idle;
        if (qEnvironmentVariableIsSet("SKETRA_QUIT_WHEN_IDLE")) {
            QObject::connect(&idle.emplace(), &instance::FirstIdle::reached, &form, [&form] {
                std::fputs("idle\n", stdout);
                std::fflush(stdout);
                form.close();
            });
        }
        if (!form.initialize()) {
            code = 1;
        } else {
            MainParts parts(form);  // the lists, their controls and the commands, wired to the window
            form.load();
            splash.close();
            // Once the window is up: what a killed run left half stored in
            // the thumbnail cache.
            CacheSweep sweep;
            sweep.start(state.Settings.ThumbFolder);
            if (!form.isClosed())
                code = app.exec();
        }
    }
    // The root goes before the libraries that made it.
    state.Brantel.reset();
    return code;
}

} // namespace sketra
