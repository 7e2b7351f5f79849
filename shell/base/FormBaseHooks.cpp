/*
 * Keeps one shared set of replaceable functions for the base forms and builds the permission
 * check, the guarded running of handlers and the default grid export around it. The set gets its
 * defaults on first use. The accessors hand out references into it, so assigning through one
 * changes what later callers get, and a rights question asks the installed function again each
 * time.
 */
#include "shell/base/FormBaseHooks.h"
#include "shell/base/GridExport.h"
#include "data/uDMClient.h"
#include "data/uLog.h"
#include "shell/util/uFuncoes.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Process.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QTableView>
#include <QTextStream>

namespace {

struct Hooks {
    std::function<TDireitosForm(const QString&)> direitos;
    std::function<TUsuarioForm()> usuario;
    std::function<void()> iniciaEspera, terminaEspera;
    std::function<bool(QWidget*)> fechaPagina;
    std::function<void(QTableView*, TTipoExportacao, const QString&)> exporta;
};

// Assigns every hook, so that Reset leaves nothing behind of what was installed before; a new hook
// needs its default here too.
void setDefaults(Hooks& h)
{
    h.direitos = [](const QString&) { return TDireitosForm{}; };
    h.usuario = [] {
        TUsuarioForm u;
        // Before the data module exists the answer is ID 0 with an empty name; the two
        // authorisation flags stay false either way.
        if (DMClient) { u.ID = DMClient->IDUsuario; u.Nome = DMClient->NomeUsuario; }
        return u;
    };
    h.iniciaEspera = [] { StartProgram(QStringLiteral("Velarim.exe")); };
    h.terminaEspera = [] { KillTask(QStringLiteral("Velarim.exe")); };
    h.fechaPagina = [](QWidget*) { return false; };
    h.exporta = ExportaGridPadrao;
}

Hooks& hooks()
{
    static Hooks h = [] { Hooks x; setDefaults(x); return x; }();
    return h;
}

} // namespace

namespace FormBaseHooks {
std::function<TDireitosForm(const QString&)>& Direitos() { return hooks().direitos; }
std::function<TUsuarioForm()>& Usuario() { return hooks().usuario; }
std::function<void()>& IniciaEspera() { return hooks().iniciaEspera; }
std::function<void()>& TerminaEspera() { return hooks().terminaEspera; }
std::function<bool(QWidget*)>& FechaPagina() { return hooks().fechaPagina; }
std::function<void(QTableView*, TTipoExportacao, const QString&)>& ExportaGrid() { return hooks().exporta; }
void Reset() { setDefaults(hooks()); }
} // namespace FormBaseHooks

TDireitosForm DireitosDaAcao(const QString& acao)
{
    // An emptied hook counts as all rights granted, since TDireitosForm starts with every flag
    // true.
    return FormBaseHooks::Direitos() ? FormBaseHooks::Direitos()(acao) : TDireitosForm{};
}

bool TemDireito(const TDireitosForm& d, TDireitoAcao qual)
{
    switch (qual) {
    case TDireitoAcao::Incluir: return d.Incluir;
    case TDireitoAcao::Alterar: return d.Alterar;
    case TDireitoAcao::Excluir: return d.Excluir;
    case TDireitoAcao::Consultar: return d.Consultar;
    }
    // A value outside the enum is refused.
    return false;
}

bool ConfereDireitoDaAcao(const QString& acao, TDireitoAcao qual, const QString& operacao)
{
    if (TemDireito(DireitosDaAcao(acao), qual)) return true;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nSeu perfil não tem permissão para %1.").arg(operacao));
    return false;
}

void RunHandler(const std::function<void()>& handler)
{
    // EAbort must be caught ahead of the wider types, or a silent abort would show a message.
    // Something thrown that is neither of these nor a std::exception still leaves this function.
    try {
        handler();
    } catch (const EAbort&) {
    } catch (const EKorva& e) {
        if (DMClient) DMClient->ManipulaExcecoes(e.message());
        else ShowMessage(e.message());
    } catch (const std::exception& e) {
        if (DMClient) DMClient->ManipulaExcecoes(QString::fromUtf8(e.what()));
        else ShowMessage(QString::fromUtf8(e.what()));
    }
}

void LiberarMemoriaForm()
{
    LiberarMemoria();
}

void InstalaDadosMaquinaLog()
{
    SetLogMachineData([] { return PegarIPLocal(); }, [] { return PegarSerialVolume(QStringLiteral("C")); });
}

void ExportaGridPadrao(QTableView* grid, TTipoExportacao kind, const QString& path)
{
    ExportaTabela(TabelaDaGrade(grid), kind, path);
}
