/*
 * Builds the step rows and the key row of a processing window and switches the window between its
 * displays: no internet, a key to cancel, a reprint, a document made. montarPassos and montarChave
 * create controls and store them in the members. The display methods write through those members
 * without testing them for null, so the window must have built its rows, buttons and other labels
 * first. mostrarChave and habilitarBotoes are the shared pieces from which the fuller displays are
 * composed.
 */
#include "fiscal/ProgressoPassos.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/ConexaoRemota.h"
#include "platform/DialogService.h"

QLabel* TPassosProgresso::novoRotulo(QWidget* pai, const char* nome, const QString& texto, bool visivel)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setVisible(visivel);
    return l;
}

void TPassosProgresso::montarPassos(QWidget* pai, QGridLayout* grade, const QString& textoResposta)
{
    // Each Passo holds the addresses of the members to fill, so one loop can create a label, place
    // it in the grid and store it where the windows look for it.
    struct Passo {
        QLabel** rotulo;
        const char* nome;
        QString texto;
        QLabel** rodando;
        const char* nRodando;
        QLabel** feito;
        const char* nFeito;
        QLabel** falhou;
        const char* nFalhou;
    };
    const Passo ps[] = {
        {&lbl_validar, "lbl_validar", QStringLiteral("Validando NFe"), &img_validando, "img_validando", &img_validado, "img_validado", &img_validando_nao, "img_validando_nao"},
        {&lbl_assinar, "lbl_assinar", QStringLiteral("Assinando NFe"), &img_assinando, "img_assinando", &img_assinado, "img_assinado", &img_assinar_nao, "img_assinar_nao"},
        {&lbl_transmitir, "lbl_transmitir", QStringLiteral("Transmitindo NFe"), &img_transmitindo, "img_transmitindo", &img_transmitido, "img_transmitido", &img_transmitir_nao, "img_transmitir_nao"},
        {&lbl_RespostaSEFAZ, "lbl_RespostaSEFAZ", textoResposta, &img_Resposta, "img_Resposta", &img_resposta_ok, "img_resposta_ok", &img_resposta_nao, "img_resposta_nao"},
        {&lbl_ok, "lbl_ok", QStringLiteral("NFe Gerada com sucesso !!!"), nullptr, nullptr, &img_ok, "img_ok", &img_ok_nao, "img_ok_nao"},
    };
    int linha = 0;
    // The pictures of a row share the cell (linha, 0) and overlap there, so code that shows one
    // has to hide the others. A null rodando skips that label.
    for (const Passo& p : ps) {
        if (p.rodando) {
            *p.rodando = novoRotulo(pai, p.nRodando, QStringLiteral("…"), false);
            grade->addWidget(*p.rodando, linha, 0);
        }
        *p.feito = novoRotulo(pai, p.nFeito, QStringLiteral("✔"), false);
        grade->addWidget(*p.feito, linha, 0);
        *p.falhou = novoRotulo(pai, p.nFalhou, QStringLiteral("✘"), false);
        grade->addWidget(*p.falhou, linha, 0);
        *p.rotulo = novoRotulo(pai, p.nome, p.texto, false);
        grade->addWidget(*p.rotulo, linha, 1);
        ++linha;
    }
    grade->setColumnStretch(1, 1);
}

QPushButton* TTelaProgresso::novoBotao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

void TTelaProgresso::montarChave(QWidget* pai, QBoxLayout* linhas, bool visivel)
{
    auto* chave = new QHBoxLayout;
    linhas->addLayout(chave);
    lbl_ChaveAcesso = novoRotulo(pai, "lbl_ChaveAcesso", QStringLiteral("Chave de Acesso :"), visivel);
    EditChave = new QLineEdit(pai);
    EditChave->setObjectName(QStringLiteral("EditChave"));
    // Only the hidden case is set: a field left alone appears together with its parent, while an
    // explicitly hidden one stays hidden until mostrarChave or exibirSucesso shows it.
    if (!visivel) EditChave->setVisible(false);
    chave->addWidget(lbl_ChaveAcesso);
    chave->addWidget(EditChave, 1);
}

bool TTelaProgresso::internetDisponivel()
{
    // The probe is tested before it is called, so an unset one gives false instead of an empty
    // call.
    const auto& sondar = ConexaoRemotaServicos().VerificarConexaoInternet;
    return sondar && sondar();
}

void TTelaProgresso::mostrarSemInternet(const QString& mensagem)
{
    Dialogs().ShowMessage(mensagem);
    img_assinar_nao->setVisible(true);
    img_resposta_nao->setVisible(true);
    lbl_assinar->setText(QStringLiteral("Sem comunicação com Web Service."));
    lbl_assinar->setVisible(true);
    lbl_RespostaSEFAZ->setText(QStringLiteral("Sem Internet."));
    lbl_RespostaSEFAZ->setVisible(true);
}

void TTelaProgresso::mostrarChave(const QString& chave)
{
    EditChave->setText(chave);
    EditChave->setVisible(true);
    lbl_ChaveAcesso->setVisible(true);
    lblStatus->clear();
}

// Changes only whether the buttons respond, not whether they are seen; mostrarReimpressao and
// exibirSucesso show the DANFE and mail buttons themselves.
void TTelaProgresso::habilitarBotoes(bool documento)
{
    bbDANFE->setEnabled(documento);
    bbEnviarEmail->setEnabled(documento);
    bbCancelarNFe->setEnabled(!documento);
}

void TTelaProgresso::mostrarChaveCancelamento(const QString& chave)
{
    EditChave->setReadOnly(true);
    mostrarChave(chave);
    habilitarBotoes(false);
}

void TTelaProgresso::mostrarReimpressao(const QString& chave)
{
    // A fixed position in the parent's coordinates, which holds only while no layout manages this
    // label.
    ImageNFe_Danfe->move(255, 120);
    bbEnviarEmail->setVisible(true);
    bbDANFE->setVisible(true);
    lbl_validar->setText(QStringLiteral("Reimpressão do DANFE"));
    lbl_validar->setVisible(true);
    mostrarChave(chave);
    habilitarBotoes(true);
}

// The key's text is not set here, so EditChave must already hold it when the process ends.
void TTelaProgresso::exibirSucesso(const QString& texto)
{
    JvGIFAnimatorProgresso->setVisible(false);
    img_ok->setVisible(true);
    lbl_ok->setText(texto);
    lbl_ok->setVisible(true);
    EditChave->setVisible(true);
    EditChave->setReadOnly(true);
    lbl_ChaveAcesso->setVisible(true);
    bbDANFE->setVisible(true);
    habilitarBotoes(true);
}
