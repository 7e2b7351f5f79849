// A receipt printer driven by lines of text that carry formatting tags. The lines collect in
// `Buffer`; `Imprimir` turns the tags into the printer model's commands and writes the bytes
// through the device seam (platform/PortaDispositivo.h) to the port named by `Porta`, opened
// for that one operation.
//
// Models: `ppTexto` writes the lines without their tags (plain text); `ppEscBematech` and
// `ppEscDaruma` write ESC/POS commands. Tags understood:
//   </zera>            reset: normal font, left alignment, code page, line spacing
//                      (`EspacoEntreLinhas` dots when set, else the printer's own)
//   </ce> </ae> </ad>  centre, align left, align right
//   </logo>            the logo stored in the printer
//   <n> </n>           bold on / off
//   <c> </c>           condensed font on / off
//   <e> </e>           expanded font on / off
//   </fn>              normal font (condensed, expanded and bold off)
//   </linha_simples>   a line of "-" across the paper in the current font
//   </corte_total> </corte_parcial>   paper cut
//   </pular_linhas>    feed `LinhasEntreCupons` lines
//   <code128c>digits</code128c>, <code128>text</code128>   Code 128 (subset C, subset B)
//   <qrcode_tipo>n</qrcode_tipo> <qrcode_largura>n</qrcode_largura>
//   <qrcode_error>n</qrcode_error> <qrcode>content</qrcode>   the printer's own QR code
//   <mp> ... </mp>     page mode: the regions configured inside print side by side when the
//                      page closes
//   <mp_esquerda>n</mp_esquerda> <mp_topo>n</mp_topo> <mp_altura>n</mp_altura>
//   <mp_largura>n</mp_largura> <mp_espaco>n</mp_espaco> </mp_configurar>
//                      a page-mode region (dots) and its line spacing; the following text
//                      goes into it
// Any other "<...>" text is printed as it is. Texts go to the printer in Windows-1252 when
// the page is coded, the QR content always in UTF-8.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

enum TZUZuPosPrinterModelo { ppTexto, ppEscBematech, ppEscDaruma };

class TZUZuPosPrinter;

// A destination other than the port (a receipt page for preview or PDF, see
// platform/report/ReportReciboPos.h): it takes the lines of each print, tags still in them.
class TZUZuPosPrinterDestino {
public:
    virtual ~TZUZuPosPrinterDestino() = default;
    virtual void Receber(const TZUZuPosPrinter& impressora, const QStringList& linhas, int copias) = 0;
};

struct TZUZuConfigBarras {
    bool MostrarCodigo = true;
    int LarguraLinha = 0;  // module width in dots; 0 the printer's own
    int Altura = 0;        // height in dots; 0 the printer's own
    int Margem = 0;
};

struct TZUZuConfigQRCode {
    int Tipo = 2;           // model 1 or 2
    int LarguraModulo = 4;  // module size in dots
    int ErrorLevel = 0;     // 0 L, 1 M, 2 Q, 3 H
};

class TZUZuPosPrinter : public QObject {
public:
    explicit TZUZuPosPrinter(QObject* parent = nullptr) : QObject(parent) {}
    ~TZUZuPosPrinter() override = default;

    TZUZuPosPrinterModelo Modelo() const { return FModelo; }
    // Changing the model deactivates the printer.
    void SetModelo(TZUZuPosPrinterModelo m);
    QString Porta;

    // Columns per line of the three fonts. Setting the normal count sets the condensed one to
    // four thirds of it and the expanded one to its half; each may be changed afterwards.
    int ColunasFonteNormal = 48;
    int ColunasFonteCondensada = 64;
    int ColunasFonteExpandida = 24;
    void SetColunas(int normal);

    // The normal font's column count.
    int Colunas() const { return ColunasFonteNormal; }
    // The line spacing in dots, by which receipts size their page-mode regions.
    int EspacoEntreLinhas = 0;

    TZUZuConfigBarras ConfigBarras;
    TZUZuConfigQRCode ConfigQRCode;
    bool CortaPapel = true;
    int LinhasEntreCupons = 0;

    // The tags the model has no command for (every tag for the plain-text model).
    virtual QStringList TagsNaoSuportadas() const;

    QStringList Buffer;

    // When set (not owned), `Ativar` needs no port and `Imprimir` hands the lines to it.
    TZUZuPosPrinterDestino* Destino = nullptr;

    bool Ativo() const { return FAtivo; }
    // Checks that the port names a destination; raises EKorva "Porta não definida" or
    // "Porta <name> não encontrada" otherwise.
    void Ativar();
    void Desativar() { FAtivo = false; }

    // Prints `AString` (its lines), or the whole `Buffer` when it is empty, `Copias` times
    // (at least once); the buffer is emptied, also when the port fails. `PulaLinha` ends the
    // text with a line feed;
    // without `DecodificarTags` the tags go out as text; `CodificarPagina` writes the texts in
    // Windows-1252 (else UTF-8). Activates the printer when needed. Raises EKorva when the port
    // does not open or refuses the bytes.
    void Imprimir(const QString& AString = QString(), bool PulaLinha = false, bool DecodificarTags = true,
                  bool CodificarPagina = true, int Copias = 1);

    // The lines of the last `Imprimir`, before their tags were turned into commands.
    const QStringList& UltimasLinhas() const { return FUltimasLinhas; }

    // The bytes that `Imprimir` would write for these lines (no port involved).
    QByteArray Traduzir(const QStringList& linhas, bool DecodificarTags = true, bool CodificarPagina = true) const;

    // The text with every tag this component knows removed (the plain-text model's output).
    static QString RemoverTags(const QString& texto);

private:
    TZUZuPosPrinterModelo FModelo = ppTexto;
    bool FAtivo = false;
    QStringList FUltimasLinhas;
};
