// What the base forms need from the rest of the shell, as replaceable functions:
// the logged-in user's rights for a form, the user's identity, the progress-window
// program, closing a form that sits in a page of the main window, the grid
// exporter, and running an event handler under the application-wide handler.
// The defaults allow everything and use the data modules' user fields, so that a
// form works before the shell installs its own.
#pragma once

#include <functional>
#include <QString>

class QTableView;
class QWidget;

// The five rights of a form (in the order the profile holds them).
struct TDireitosForm {
    bool Incluir = true;
    bool Excluir = true;
    bool Alterar = true;
    bool Consultar = true;
    bool Imprimir = true;
};

// The logged-in user as the base forms copy it at creation.
struct TUsuarioForm {
    int ID = 0;
    QString Nome;
    bool AutorizaPagamentos = false;
    bool AuditaCaixa = false;
};

enum class TTipoExportacao { Word, Excel, XML, CSV, HTML };

namespace FormBaseHooks {

// Rights of the form opened under the given action name (all allowed by default).
std::function<TDireitosForm(const QString& actionName)>& Direitos();
// The logged-in user (default: IDUsuario and NomeUsuario of the main client data module).
std::function<TUsuarioForm()>& Usuario();
// Start and end the progress-window program (default: "Velarim.exe" by name).
std::function<void()>& IniciaEspera();
std::function<void()>& TerminaEspera();
// Closes a form through the main window's page closing; false when the form is not in a page.
std::function<bool(QWidget* form)>& FechaPagina();
// Writes the grid to the file in the given format; throws on failure.
std::function<void(QTableView* grid, TTipoExportacao kind, const QString& path)>& ExportaGrid();

// Restores every default (tests).
void Reset();

} // namespace FormBaseHooks

// A right of a form that a button of another form asks before doing that form's work.
enum class TDireitoAcao { Incluir, Alterar, Excluir, Consultar };
// The five rights of the form that the main window's action `acao` opens, as the installed
// rights routine answers them for the logged-in user.
TDireitosForm DireitosDaAcao(const QString& acao);
bool TemDireito(const TDireitosForm& d, TDireitoAcao qual);
// True when the form that `acao` opens grants `qual`; otherwise false after the message
// "Atenção...\nSeu perfil não tem permissão para <operacao>." (operacao: "pagar contas à pagar").
bool ConfereDireitoDaAcao(const QString& acao, TDireitoAcao qual, const QString& operacao);

// Runs an event handler: a silent abort ends it quietly, any other exception goes to
// the application-wide handler of the main client data module.
void RunHandler(const std::function<void()>& handler);

// Returns unused memory to the system after a form closes.
void LiberarMemoriaForm();

// Makes the audit log take the machine's address and volume serial from the shell's
// utility routines (PegarIPLocal, PegarSerialVolume("C")); the start-up calls it once.
void InstalaDadosMaquinaLog();

// The built-in grid export (GridExport.h): the grid's visible columns and display
// texts as CSV, XML, HTML, an RTF document (Word) or an .xlsx workbook (Excel).
void ExportaGridPadrao(QTableView* grid, TTipoExportacao kind, const QString& path);
