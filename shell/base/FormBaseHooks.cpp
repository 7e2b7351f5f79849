#include "shell/base/FormBaseHooks.h"
#include "data/uDMClient.h"
#include "data/uLog.h"
#include "shell/util/uFuncoes.h"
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

void setDefaults(Hooks& h)
{
    h.direitos = [](const QString&) { return TDireitosForm{}; };
    h.usuario = [] {
        TUsuarioForm u;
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

QString htmlEscape(const QString& s) { return s.toHtmlEscaped(); }

QString csvField(const QString& s)
{
    if (s.contains(';') || s.contains('"') || s.contains('\n')) return '"' + QString(s).replace('"', QStringLiteral("\"\"")) + '"';
    return s;
}

QString xmlName(const QString& s)
{
    QString n;
    for (QChar c : s) n += (c.isLetterOrNumber() || c == '_') ? c : QChar('_');
    if (n.isEmpty() || !(n[0].isLetter() || n[0] == '_')) n.prepend('_');
    return n;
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

void RunHandler(const std::function<void()>& handler)
{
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
    QAbstractItemModel* m = grid ? grid->model() : nullptr;
    if (!m) throw EKorva(QStringLiteral("Grade sem dados"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw EKorva(f.errorString());
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    std::vector<int> cols;
    for (int c = 0; c < m->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) cols.push_back(c);
    auto header = [&](int c) { return m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(); };
    auto cell = [&](int r, int c) { return m->data(m->index(r, c), Qt::DisplayRole).toString(); };
    switch (kind) {
    case TTipoExportacao::CSV: {
        QStringList line;
        for (int c : cols) line << csvField(header(c));
        out << line.join(';') << "\r\n";
        for (int r = 0; r < m->rowCount(); ++r) {
            line.clear();
            for (int c : cols) line << csvField(cell(r, c));
            out << line.join(';') << "\r\n";
        }
        break;
    }
    case TTipoExportacao::XML: {
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<registros>\n";
        for (int r = 0; r < m->rowCount(); ++r) {
            out << "  <registro>\n";
            for (int c : cols) {
                const QString n = xmlName(header(c));
                out << "    <" << n << '>' << htmlEscape(cell(r, c)) << "</" << n << ">\n";
            }
            out << "  </registro>\n";
        }
        out << "</registros>\n";
        break;
    }
    case TTipoExportacao::Word: case TTipoExportacao::Excel: case TTipoExportacao::HTML: {
        // Word and spreadsheet programs open an HTML table saved under their extension.
        out << "<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\">\n<tr>";
        for (int c : cols) out << "<th>" << htmlEscape(header(c)) << "</th>";
        out << "</tr>\n";
        for (int r = 0; r < m->rowCount(); ++r) {
            out << "<tr>";
            for (int c : cols) out << "<td>" << htmlEscape(cell(r, c)) << "</td>";
            out << "</tr>\n";
        }
        out << "</table></body></html>\n";
        break;
    }
    }
    out.flush();
    if (f.error() != QFileDevice::NoError) throw EKorva(f.errorString());
}
