#include "main/fileops/deletion.h"

#include "main/catalogue/catalogue.h"
#include "main/fileops/operationtexts.h"
#include "platform/fileoperation/fileoperation.h"
#include "platform/ui/prompter.h"

namespace sketra::fileops {

namespace {

using fileoperation::Status;

} // namespace

DeleteResult deleteFiles(AppState &state, const QStringList &paths, Questions &questions, Progress &progress,
                         ui::Prompter &prompter, QWidget *owner)
{
    DeleteResult out;
    if (paths.isEmpty() || paths.first().isEmpty())
        return out;
    if (!questions.confirmDelete(paths)) {
        out.stop = DeleteResult::Stop::Declined;
        return out;
    }
    for (const QString &path : paths) {
        if (fileoperation::kindOf(path) == fileoperation::Kind::Missing) {
            prompter.ask(deleteMissingPrompt(path), owner);
            out.stop = DeleteResult::Stop::Missing;
            return out;
        }
    }

    QStringList noTrash;
    QStringList failures;
    progress.begin(Work::Delete, int(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (progress.cancelled())
            break;
        progress.file(int(i), paths[i], QString());
        const fileoperation::Result r = fileoperation::trash(paths[i]);
        if (r.done())
            out.deleted << paths[i];
        else if (r.status == Status::NoTrash)
            noTrash << paths[i];
        else
            failures << deleteFailureLine(paths[i], r);
    }
    progress.end();

    if (!noTrash.isEmpty() && prompter.ask(noTrashPrompt(noTrash), owner) == ui::Answer::Yes) {
        for (const QString &path : noTrash) {
            const fileoperation::Result r = fileoperation::remove(path);
            if (r.done())
                out.deleted << path;
            else
                failures << deleteFailureLine(path, r);
        }
    }
    if (!failures.isEmpty())
        prompter.ask(failuresPrompt(failures), owner);

    if (!out.deleted.isEmpty()) {
        try {
            catalogue::Catalogue c(state.ConnectionString, &state.LastSql);
            c.remove(out.deleted);
        } catch (const catalogue::Error &e) {
            prompter.ask(errorPrompt(e.description), owner);
        }
    }
    return out;
}

} // namespace sketra::fileops
