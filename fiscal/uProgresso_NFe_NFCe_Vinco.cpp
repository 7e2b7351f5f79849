#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "fiscal/uProgresso_NFe_NFCe.h"
#include "platform/DialogService.h"

TfProgresso_NFe_NFCe_Vinco* fProgresso_NFe_NFCe_Vinco = nullptr;

TfProgresso_NFe_NFCe_Vinco::TfProgresso_NFe_NFCe_Vinco(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fProgresso_NFe_NFCe_Vinco"));
    setWindowTitle(QStringLiteral("Processo NF-e / NFC-e"));
    auto* lay = new QVBoxLayout(this);
    EditJustificativa = new QLineEdit(this);
    EditJustificativa->setObjectName(QStringLiteral("EditJustificativa"));
    EditJustificativa->setVisible(false);
    lay->addWidget(EditJustificativa);
}

void TfProgresso_NFe_NFCe_Vinco::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (executado_) return;
    executado_ = true;
    QTimer::singleShot(0, this, [this] {
        Processar();
        reject();
    });
}

void TfProgresso_NFe_NFCe_Vinco::Processar()
{
    bProcesso_Geracao_OK = false;
    Dialogs().ShowMessage(QStringLiteral("Operação abortada.\rAntes faça as configurações necessárias."));
}

namespace JanelasFiscais {

std::function<TfProgresso_NFe_NFCe*(QWidget*)>& CriarProgressoNFe()
{
    static std::function<TfProgresso_NFe_NFCe*(QWidget*)> f;
    return f;
}

std::function<TfProgresso_NFe_NFCe_Vinco*(QWidget*)>& CriarProgressoVinco()
{
    static std::function<TfProgresso_NFe_NFCe_Vinco*(QWidget*)> f;
    return f;
}

TfProgresso_NFe_NFCe* NovaProgressoNFe(QWidget* owner)
{
    if (CriarProgressoNFe()) return CriarProgressoNFe()(owner);
    return new TfProgresso_NFe_NFCe(owner);
}

TfProgresso_NFe_NFCe_Vinco* NovaProgressoVinco(QWidget* owner)
{
    if (CriarProgressoVinco()) return CriarProgressoVinco()(owner);
    return new TfProgresso_NFe_NFCe_Vinco(owner);
}

void Restaurar()
{
    CriarProgressoNFe() = nullptr;
    CriarProgressoVinco() = nullptr;
}

}  // namespace JanelasFiscais
