// The CF-e receipt as a page report (a receipt printer driven as a page printer, 302 report
// pixels wide by default): printed, previewed, or exported to PDF or HTML. The form holds
// two reports, the sale receipt (complete or summarised) and the cancellation receipt; it is
// created for each run and freed at its end.
#pragma once

#include <QImage>
#include <QStringList>
#include <memory>

#include "platform/report/Report.h"
#include "sat/componente/ZUZuSATExtratoClass.h"

class TZUZuSATExtratoFortes;

class TZUZuSATExtratoFortesFr {
public:
    explicit TZUZuSATExtratoFortesFr(TZUZuSATExtratoFortes* AOwner);
    ~TZUZuSATExtratoFortesFr();

    TZUZuSATExtratoFortes* ZUZuSATExtrato;
    bool Resumido = false;

    Report rlVenda{QStringLiteral("rlVenda")};
    Report rlCancelamento{QStringLiteral("rlCancelamento")};

    // Lays the chosen report out for the receipt's documents.
    void PrepararVenda();
    void PrepararCancelamento();

    // The item text of an item, `largura` characters wide (one or two lines).
    QString TextoItem(int indice, int largura) const;
    // The text width in characters of the item area for a font: the smallest run of "*" as
    // wide as the area, less 2.
    static int LarguraEmCaracteres(const QFont& fonte, qreal largura);
    // The QR picture of a content: UTF-8, quiet zone of one module, one pixel a module.
    static QImage ImagemQRCode(const QString& conteudo);

private:
    void Base(Report& r);
    ReportMemoryDataSource FUmRegistro = ReportMemoryDataSource::withRowCount(1);
    ReportMemoryDataSource FItens, FPagamentos, FObs;
    QStringList FObsFisco;
};

class TZUZuSATExtratoFortes : public TZUZuSATExtratoReportClass {
public:
    explicit TZUZuSATExtratoFortes(QObject* parent = nullptr) : TZUZuSATExtratoReportClass(parent) {}

    void ImprimirExtrato(TCFe* ACFe = nullptr) override;
    void ImprimirExtratoResumido(TCFe* ACFe = nullptr) override;
    void ImprimirExtratoCancelamento(TCFe* ACFe = nullptr, TCFeCanc* ACFeCanc = nullptr) override;

    // The pages of the chosen receipt, as the run lays them out (after a print operation's
    // choice of documents); tests and the runs read it.
    ReportDocument GerarDocumento();
    // The custom paper width in millimetres: LarguraBobina / 3.7795… to the nearest whole.
    int LarguraPapelMM() const;

private:
    void Executar();
};
