// The dialog service of the benchmarks: no window, every question answered with its default,
// the last text kept so a failing run can say why (and, when asked, printed at once).
#pragma once

#include <cstdio>

#include "platform/DialogService.h"

struct DialogosDeBench : IDialogService {
    explicit DialogosDeBench(bool imprime = true) : imprime_(imprime) {}
    QString ultima;
    void ShowMessage(const QString& t) override { guarda(t); }
    ModalResult MessageDlg(const QString& t, MsgType, MsgButtons, MsgButton) override
    {
        guarda(t);
        return ModalResult::OK;
    }
    int MessageBox(const QString& t, const QString&, unsigned) override
    {
        guarda(t);
        return IDOK;
    }
    bool InputQuery(const QString&, const QString&, QString&, bool) override { return false; }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseFolder(const QString&, const QString&) override { return {}; }
    int ShowModal(QDialog*) override { return 0; }
    void ProgressShown(const QString&, const QString&) override {}
    void ProgressClosed(const QString&) override {}
    void BringToFront() override {}
    void MessagePanel(const QString&, const QString&, const QString&, unsigned) override {}

private:
    void guarda(const QString& t)
    {
        ultima = t;
        if (imprime_) std::fprintf(stderr, "%s\n", qPrintable(t));
    }
    bool imprime_;
};
