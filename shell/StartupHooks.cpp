/*
 * Supplies the working defaults behind the start-up's replaceable steps and connects the base
 * forms to the user and the main window. StartupHooks() holds one table for the process, filled by
 * defaults() on first use; a module overwrites a member, and ResetStartupHooks discards such
 * replacements. The functions that show and close wait windows share the map in janelas(), keyed
 * by name. InstalaGanchosShell hands over callbacks that look the user up when called, so a login
 * after the installation counts.
 */
#include "shell/StartupHooks.h"
#include "shell/DialogosShell.h"
#include "shell/uPrincipal.h"
#include "shell/uUsuario.h"
#include "shell/uFrmLogin.h"
#include "shell/uSelecionarEmpresas.h"
#include "shell/Branding.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/pasMensagem.h"
#include "shell/uLocalBancoDados.h"
#include "shell/uVelarim_Fechar.h"
#include "shell/uVelarim_Informar.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Registry.h"
#include "platform/Screenshot.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

bool VerificarConexaoPadrao()
{
    return DMClient && DMClient->VerificarConexao();
}

// EncerrarPrograma returns a reference to a shared callback. An empty one stands in while the form
// is up, and the previous one returns on both paths, normal end and exception; otherwise later
// uses of the form could no longer end the program.
void LocalBancoDadosPadrao()
{
    TFLocalBancoDados form(fPrincipal);
    form.sTituloLongo = Branding().tituloLongo;
    if (DMClient) form.MostraMotivo(DMClient->sMotivoFalhaConexao);
    // The main window ends the program itself once the form has closed.
    auto& encerrar = TFLocalBancoDados::EncerrarPrograma();
    const auto anterior = encerrar;
    encerrar = [] {};
    try {
        Dialogs().ShowModal(&form);
    } catch (...) {
        encerrar = anterior;
        throw;
    }
    encerrar = anterior;
}

namespace {

// The please-wait windows of the start-up, by name.
std::map<QString, QPointer<QDialog>>& janelas()
{
    static std::map<QString, QPointer<QDialog>> m;
    return m;
}

void mostraAguardePadrao(const QString& janela, const QString& texto)
{
    QPointer<QDialog>& w = janelas()[janela];
    if (janela == QLatin1String("Velarim_Informar")) {
        if (!w) w = new TfVelarim_Informar(nullptr);
        static_cast<TfVelarim_Informar*>(w.data())->lblInformacao->setText(texto);
        w->show();
        w->repaint();
    } else if (janela == QLatin1String("frmMensagem")) {
        // This window is built afresh on each call, while the other two are reused. Four lines A,
        // B, C and D fill its labels with "A", "B" and "C D"; A alone leaves "*" in the second and
        // third.
        delete w.data();
        auto* m = new TfrmMensagem(nullptr);
        const QStringList linhas = texto.split('\n');
        m->lblMensagem->setText(linhas.value(0));
        m->sLabelVias->setText(linhas.size() > 1 ? linhas[1] : QStringLiteral("*"));
        m->sLabel009Mens->setText(linhas.size() > 2 ? linhas.mid(2).join(' ') : QStringLiteral("*"));
        m->BBOK->hide();
        w = m;
        m->Show();
        m->repaint();
    } else if (janela == QLatin1String("Velarim_Fechar")) {
        if (!w) w = new TfVelarim_Fechar(nullptr);
        w->show();
        w->repaint();
    } else {
        Dialogs().ProgressShown(janela, texto);
    }
}

void fechaAguardePadrao(const QString& janela)
{
    auto it = janelas().find(janela);
    if (it == janelas().end()) {
        Dialogs().ProgressClosed(janela);
        return;
    }
    delete it->second.data();
    janelas().erase(it);
}

TStartupHooks defaults()
{
    TStartupHooks h;
    h.VerificarConexao = VerificarConexaoPadrao;
    h.LocalBancoDados = LocalBancoDadosPadrao;
    h.Login = LoginPadrao;
    h.SelecionarEmpresas = SelecionarEmpresasPadrao;
    h.VerificaVersao = [](const QString&) { return TResultadoVersao::Continuar; };
    h.ConfiguraEmissorEmpresa = [](int) {};
    h.MostraAguarde = mostraAguardePadrao;
    h.FechaAguarde = fechaAguardePadrao;
    return h;
}

} // namespace

bool LoginPadrao(TfPrincipal& principal)
{
    TFrmLogin dlg(&principal);
    // Queued before the modal call because that call blocks; it fires once events run. With dlg as
    // context the shot is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dlg, [&dlg] { SaveScreenshot(&dlg, QStringLiteral("login")); });
    const int r = Dialogs().ShowModal(&dlg);
    // Accepting the dialog is not enough: a user must be logged in as well.
    return r == QDialog::Accepted && TUsuario::GetInstance().Logado();
}

void SelecionarEmpresasPadrao(TfPrincipal& principal)
{
    TfSelecionarEmpresas::SelecionarEmpresas(principal);
}

void EmpresaDeMenorIdentificador(TfPrincipal& principal)
{
    QVariant id;
    try {
        QSqlQuery q(DMServer->Conexao());
        if (q.exec(QStringLiteral("select min(ID) from EMPRESA")) && q.next()) id = q.value(0);
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Seleciona Empresa"), e.message());
    }
    // min(ID) is null for an empty table, and id stays null after a failed query; both give
    // company 0.
    principal.DefineEmpresaAtual(id.isNull() ? 0 : id.toInt());
    principal.DefineCaptionRibbon(QStringLiteral("Korva - Administração Comercial"));
}

TStartupHooks& StartupHooks()
{
    static TStartupHooks h = defaults();
    return h;
}

void ResetStartupHooks() { StartupHooks() = defaults(); }

void InstalaGanchosShell()
{
    // The data layer's notices appear in the message panel.
    InstalaServicoDialogosShell();
    FormBaseHooks::Direitos() = [](const QString& acao) {
        const TPermissao p = TUsuario::GetInstance().GetPermissao(acao);
        TDireitosForm d;
        d.Incluir = p.Incluir;
        d.Excluir = p.Excluir;
        d.Alterar = p.Alterar;
        d.Consultar = p.Consultar;
        d.Imprimir = p.Imprimir;
        return d;
    };
    FormBaseHooks::Usuario() = [] {
        TUsuario& u = TUsuario::GetInstance();
        TUsuarioForm f;
        f.ID = u.ID();
        f.Nome = u.Nome();
        f.AutorizaPagamentos = u.AutorizarPagto();
        f.AuditaCaixa = u.Auditor_Caixa();
        return f;
    };
    // False means nothing was closed: there is no main window, no form, or the form stands in none
    // of its pages.
    FormBaseHooks::FechaPagina() = [](QWidget* form) {
        if (!fPrincipal || !form) return false;
        QWidget* pagina = fPrincipal->PageOfForm(form);
        if (!pagina) return false;
        fPrincipal->FecharPagina(pagina);
        return true;
    };
    InstalaDadosMaquinaLog();
}
