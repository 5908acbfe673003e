// SPDX-License-Identifier: MIT
#pragma once
// The file operations' questions answered by the program's dialogs: the
// rename dialog, the delete dialog and the replace dialog, each shown
// modally over the main window.

#include "main/fileops/questions.h"

class QWidget;

namespace ui {
class Prompter;
}

namespace sketra {

class FileTexts;
class TypeIcons;

class DialogQuestions final : public fileops::Questions {
public:
    DialogQuestions(ui::Prompter &prompter, FileTexts &texts, TypeIcons &icons, QWidget *owner)
        : m_prompter(prompter), m_texts(texts), m_icons(icons), m_owner(owner)
    {
    }

    fileops::RenameAnswer askNewName(const QString &path, const QString &name) override;
    bool confirmDelete(const QStringList &paths) override;
    fileops::ReplaceAnswer askReplace(const QString &existing, const QString &incoming) override;

private:
    ui::Prompter &m_prompter;
    FileTexts &m_texts;
    TypeIcons &m_icons;
    QWidget *m_owner;
};

} // namespace sketra
