/*
 * Hands the digesting, checking and asking of the supervisor password to ConfigGerais and keeps
 * the prompt's answer in bOKConfirmado.
 */
#include "shell/uSenhaMaster.h"
#include "data/ConfiguracoesGerais.h"

QString SenhaMasterDigest(const QString& senha)
{
    // Text of spaces alone trims to empty and returns an empty string without being digested.
    const QString s = senha.trimmed();
    return s.isEmpty() ? QString() : ConfigGerais::DigestSenhaMaster(s);
}

bool ConfereSenhaMaster(const QString& armazenada, const QString& digitada, bool* substituir, bool aceitaLegado)
{
    return ConfigGerais::ConfereSenha(armazenada, digitada, substituir, aceitaLegado);
}

int TfSenhaMaster::ShowModal()
{
    bOKConfirmado = ConfigGerais::PedeSenhaMaster();
    return bOKConfirmado ? 1 : 2;
}

bool SenhaMasterConfirmada(QWidget* owner)
{
    TfSenhaMaster senha(owner);
    senha.ShowModal();
    return senha.bOKConfirmado;
}
