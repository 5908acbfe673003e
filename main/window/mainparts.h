// SPDX-License-Identifier: MIT
#pragma once
// The parts of the main window beside FormMain itself, made once the window
// is initialised and wired to it: the file lists, the controls around them
// and the commands. FormMain knows none of them; it asks for its folder
// pages through the builder these set.

#include "main/window/browserlists.h"
#include "main/window/listcontrols.h"
#include "main/window/maincommands.h"

namespace sketra {

class FormMain;

class MainParts {
public:
    explicit MainParts(FormMain &form);
    ~MainParts();
    MainParts(const MainParts &) = delete;
    MainParts &operator=(const MainParts &) = delete;

    BrowserLists lists;
    ListControls controls;
    MainCommands commands;

private:
    FormMain &m_form;
};

} // namespace sketra
