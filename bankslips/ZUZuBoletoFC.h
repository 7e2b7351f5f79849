// The slip printer base: the settings of a printer that renders the titles of a
// TZUZuBoleto, its file-name and logo rules, and the four output operations. A
// concrete printer overrides Imprimir, calls the base Imprimir first (its checks),
// renders every title in list order by LayOut and sends the result by Filtro.
#pragma once

#include <functional>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include "bankslips/ZUZuBoletoTypes.h"

class TZUZuBoleto;

// Supplies the logo of a bank instead of the logo folder.
using TZUZuBoletoFCOnObterLogo = std::function<void(QImage& PictureLogo, int NumeroBanco)>;

class TZUZuBoletoFCClass : public QObject {
public:
    explicit TZUZuBoletoFCClass(QObject* AOwner = nullptr);
    ~TZUZuBoletoFCClass() override;

    TZUZuBoleto* ZUZuBoleto() const;
    void setZUZuBoleto(TZUZuBoleto* AValue);

    TZUZuBolLayOut LayOut = lPadrao;
    TZUZuBoletoFCFiltro Filtro = fiNenhum;
    bool MostrarPreview = true;
    bool MostrarSetup = true;
    bool MostrarProgresso = true;
    QString SoftwareHouse;
    QString PrinterName;
    TZUZuBoletoFCOnObterLogo OnObterLogo;

    // A name without a folder reads with the program's folder in front, trimmed.
    QString NomeArquivo() const;
    void setNomeArquivo(const QString& v) { fNomeArquivo = v; }
    // The stored name as it was set.
    const QString& NomeArquivoArmazenado() const { return fNomeArquivo; }
    // Stored trimmed without trailing separators; an empty value reads as the
    // program's folder followed by "Logos", which is then kept.
    QString DirLogo();
    void setDirLogo(const QString& v);
    int NumCopias() const { return fNumCopias; }
    void setNumCopias(int v) { fNumCopias = v < 1 ? 1 : v; }
    virtual QString About() const { return QStringLiteral("ZUZuBoletoFCClass"); }

    // DirLogo, a separator, the current bank's number in three digits and ".bmp".
    QString ArquivoLogo();
    // From OnObterLogo when assigned, else from ArquivoLogo when the file exists.
    void CarregaLogo(QImage& PictureLogo, int NumeroBanco);

    virtual void Imprimir();
    virtual void GerarPDF();
    virtual void GerarHTML();
    virtual void GerarJPG();

    // The program's folder; tests and the program may point it elsewhere.
    static QString PastaPrograma();
    static void setPastaPrograma(const QString& pasta);

protected:
    // "Boleto - <bank> Ag:<agency>-<digit> Conta:<account>-<digit>".
    QString TituloRelatorio() const;

private:
    void GerarArquivo(TZUZuBoletoFCFiltro filtro, bool nomePadraoPdf);

    QPointer<TZUZuBoleto> fZUZuBoleto;
    QString fNomeArquivo;
    QString fDirLogo;
    int fNumCopias = 1;
};
