// The base of every report form. A report form is never shown: it holds one or
// more report layouts (RLReport, RLReportResumo...) that an opener previews
// modally and then frees the form. The base supplies the first layout RLReport
// (A4 portrait) with the company header RLBandHeaderBase and the page footer
// RLBandFooter, the system line rlSistema, and the data source dsRel that derived
// forms bind to the dataset they print.
#pragma once

#include <utility>

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "platform/report/Report.h"

class TClientDataSet;
class QWidget;

// A data source of a layout: the dataset it prints (none: no rows).
class TRLDataSource : public ReportDataSource {
public:
    explicit TRLDataSource(const QString& name, TClientDataSet* dataSet = nullptr) : name_(name), ds_(dataSet) {}
    QString Name() const { return name_; }
    TClientDataSet* DataSet() const { return ds_; }
    void SetDataSet(TClientDataSet* ds) { ds_ = ds; }

    void first() override;
    void next() override;
    bool eof() const override;
    int rowCount() const override;
    QStringList fieldNames() const override;
    QVariant value(const QString& field) const override;

private:
    QString name_;
    TClientDataSet* ds_;
};

// One column of a list layout.
struct TColunaRel {
    QString caption;
    QString field;
    qreal width = 80;
    QString mask = QString();
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The left and the width of a column's caption and value boxes within its share [x, x + largura):
// the boxes end 4 px before the next column, and a text column that follows a right-aligned
// figure starts 6 px in, so that the figure and the text do not run together.
inline std::pair<qreal, qreal> CaixaColuna(qreal x, qreal largura, Qt::Alignment alinhamento, bool aposFigura)
{
    const qreal recuo = aposFigura && !(alinhamento & (Qt::AlignRight | Qt::AlignHCenter)) ? 6 : 0;
    return {x + recuo, largura - 4 - recuo};
}

// One caption and value of a record layout; `linha` is the row within the record.
struct TCampoFicha {
    QString caption;
    QString field;
    int linha = 0;
    qreal x = 0;
    qreal largura = 150;
    QString mascara;  // the value's format ("#,##0.00" for money); empty: as the field gives it
};

class TfFormBaseRelatorio : public QObject {
    Q_OBJECT
public:
    explicit TfFormBaseRelatorio(QObject* owner = nullptr);
    ~TfFormBaseRelatorio() override;

    // The company header reads the current company: creation positions the company
    // dataset (cdsEmpresa of the main client data module) on idEmpresa_DM.
    virtual void FormCreate();

    Report& RLReport() { return *reports_.front(); }
    Report& Layout(const QString& name);       // throws ReportError when missing
    Report* FindLayout(const QString& name);
    TRLDataSource dsRel{QStringLiteral("dsRel")};
    // A data source by its name: dsRel, one kept in sources_, or one a derived report holds
    // as a member of its own (it answers for it); null when there is none.
    virtual TRLDataSource* Fonte(const QString& name);

    // "(Sistema Korva - Versão: a.b.c.d e-mail contato : ... )"
    QString SistemaCaption() const { return sistema_; }

    // Previews one layout in the modal preview window (through the dialog service).
    void Preview(Report& layout, QWidget* parent = nullptr);
    void Preview(const QString& layoutName, QWidget* parent = nullptr) { Preview(Layout(layoutName), parent); }

    // ---- building layouts (derived forms)
    // A further layout with its own company header and footer; its system label is
    // `sistemaLabel` (rlSistema1...). `paginaTotal` adds "de: " + the last page.
    Report& AddLayout(const QString& name, const QString& sistemaLabel, bool paginaTotal = false);
    // The company block as a page header band (logo, names, CNPJ, I.E., city, state, CEP, phones, e-mail).
    ReportBand& AddCabecalhoEmpresa(Report& r, const QString& bandName);
    // The footer: program logo, printing date and time, page number (and last page), system line.
    ReportBand& AddRodape(Report& r, const QString& bandName, const QString& sistemaLabel, bool paginaTotal);
    // A title band with the title label `tituloLabel`.
    ReportBand& AddTitulo(Report& r, const QString& bandName, const QString& tituloLabel, const QString& titulo);
    // Column headings and one detail line per row.
    void AddColunas(Report& r, const QString& prefix, const std::vector<TColunaRel>& colunas);
    // Caption and value pairs of one record, one detail band.
    void AddFicha(Report& r, const QString& bandName, const std::vector<TCampoFicha>& campos);
    // The summary "Quantidade de Registros selecionados : " + the number of rows printed.
    void AddQuantidadeRegistros(Report& r, const QString& bandName, const QString& resultName);

    // The printable width of a layout in pixels.
    static qreal LarguraUtil(const Report& r);
    // The current company's logo (none when it has none) and a field of its row, trimmed.
    static QImage LogoEmpresa();
    static QString CampoEmpresa(const QString& field);

protected:
    std::vector<std::unique_ptr<Report>> reports_;
    std::vector<std::unique_ptr<TRLDataSource>> sources_;
    QString sistema_;
    QString municipioEmpresa_;
};

// The report data module's dataset of that name (null when the module cannot be reached).
TClientDataSet* DataSetRelatorio(const QString& cdsName);
