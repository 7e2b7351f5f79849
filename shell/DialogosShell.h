// The program's dialog service: the plain Qt dialogs of the platform, and the message
// panel TfrmMensagem for the notices of the data layer (IDialogService::MessagePanel).
#pragma once

#include "platform/DialogService.h"

class TfrmMensagem;

class TShellDialogService : public QtDialogService {
public:
    // The panel in the colour given, the main text, the two further lines (a line of "*"
    // is hidden) and the OK button; modal until OK.
    void MessagePanel(const QString& text, const QString& line1, const QString& line2, unsigned rgb) override;
};

// Fills a message panel as a notice: texts, the panel's colour (0xRRGGBB), the OK button shown.
void PreparaPainelMensagem(TfrmMensagem& painel, const QString& text, const QString& line1, const QString& line2,
                           unsigned rgb);

// Makes TShellDialogService the service in force, unless another one than the plain Qt
// service was installed (tests install their own).
void InstalaServicoDialogosShell();
