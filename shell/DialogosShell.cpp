/*
 * Shows notices on a message panel that is filled first and then run modally.
 */
#include "shell/DialogosShell.h"
#include "shell/pasMensagem.h"

#include <QApplication>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <typeinfo>

void PreparaPainelMensagem(TfrmMensagem& painel, const QString& text, const QString& line1, const QString& line2,
                           unsigned rgb)
{
    painel.lblMensagem->setText(text);
    painel.sLabelVias->setText(line1);
    painel.sLabel009Mens->setText(line2);
    QPalette pal = painel.PainelMensagem->palette();
    // The mask keeps the low 24 bits: 0xFF112233 becomes 0x112233.
    pal.setColor(QPalette::Window, QColor::fromRgb(QRgb(rgb & 0xFFFFFFu)));
    painel.PainelMensagem->setPalette(pal);
    painel.BBOK->show();
}

void TShellDialogService::MessagePanel(const QString& text, const QString& line1, const QString& line2, unsigned rgb)
{
    TfrmMensagem painel(QApplication::activeWindow());
    PreparaPainelMensagem(painel, text, line1, line2, rgb);
    painel.ShowModal();
}

void InstalaServicoDialogosShell()
{
    IDialogService& atual = Dialogs();
    // typeid compares the exact class, so a service derived from QtDialogService, this one
    // included, is left in place and a second call changes nothing.
    if (typeid(atual) == typeid(QtDialogService)) SetDialogService(std::make_shared<TShellDialogService>());
}
