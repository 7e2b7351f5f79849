// The record groups of the NF-e TXT layout written by NFe::TNFe: one writer per group, run in
// the layout's order B, C, D, E, F, G, the items (H to U), W, X, Y, Z, ZA.
//
// A record is its code, "|", and each field followed by "|". Field forms:
//   T(n)  Formatar left-aligned, blank fill        R(n)  right-aligned, blank fill
//   Z(n)  right-aligned, zero fill                 ZR(n) left-aligned, zero fill
//   cl    digits only first (RemoverAcentos with deletion)
//   N2, N4, N0  the number with 2, 4 or 0 decimals and a point
//   D     "YYYY-MM-DD" of a date text; DH its date at "T00:00:00" with the state's offset then
#pragma once

#include <QString>
#include <QStringList>

namespace NFe {
class TNFe;
class TProdutosServicos;

namespace registros {

// Appends the records B to ZA of the note to `linhas`. Raises EConvertError when the series,
// the number or the check digit is not an integer or a date text is not a date.
void GerarRegistros(TNFe& nfe, QStringList& linhas);

// One record line being built.
class TRegistro {
public:
    explicit TRegistro(const QString& codigo) : linha_(codigo + QLatin1Char('|')) {}
    TRegistro& campo(const QString& valor)
    {
        linha_ += valor;
        linha_ += QLatin1Char('|');
        return *this;
    }
    TRegistro& vazio() { return campo(QString()); }
    TRegistro& T(const QString& v, int n);
    TRegistro& R(const QString& v, int n);
    TRegistro& Z(const QString& v, int n);
    TRegistro& ZR(const QString& v, int n);
    TRegistro& T(int v, int n) { return T(QString::number(v), n); }
    TRegistro& R(int v, int n) { return R(QString::number(v), n); }
    TRegistro& Z(int v, int n) { return Z(QString::number(v), n); }
    TRegistro& ZR(int v, int n) { return ZR(QString::number(v), n); }
    TRegistro& N2(double v);
    TRegistro& N4(double v);
    TRegistro& N0(double v);
    TRegistro& N2Positivo(double v);    // N2 when > 0, else empty
    TRegistro& N2NaoZero(double v);     // N2 when != 0, else empty
    TRegistro& D(const QString& data);
    TRegistro& DH(const QString& data, const QString& uf);
    // The stored text, without the characters that would add or split a field or a line.
    TRegistro& Bruto(const QString& v);
    const QString& texto() const { return linha_; }

private:
    QString linha_;
};

// Digits only (RemoverAcentos with deletion).
QString Limpo(const QString& v);

}  // namespace registros
}  // namespace NFe
