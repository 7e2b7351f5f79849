// What the receipt printers' set-up windows share: the settings file and its values,
// the OK / Cancel row and the editable port list.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/IniFile.h"
#include "shell/util/uFuncoes.h"

namespace config_impressoras {

inline QString ini() { return ProgramFile(QStringLiteral("ConfigCaminhos.ini")); }
inline QString ler(const char* secao, const char* chave)
{
    return LerValorIni(ini(), QString::fromLatin1(secao), QString::fromLatin1(chave));
}
inline void gravar(const char* secao, const char* chave, const QString& valor)
{
    GravarValorIni(ini(), QString::fromLatin1(secao), QString::fromLatin1(chave), valor);
}
inline QString simNao(bool v) { return v ? QStringLiteral("SIM") : QStringLiteral("NÃO"); }

// The OK and Cancel buttons at the foot of a window.
inline void botoes(QDialog* d, QVBoxLayout* lay, QPushButton*& ok, QPushButton*& cancelar)
{
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    ok = new QPushButton(QStringLiteral("OK"), d);
    ok->setObjectName(QStringLiteral("bbOK"));
    ok->setDefault(true);
    cancelar = new QPushButton(QStringLiteral("Cancelar"), d);
    cancelar->setObjectName(QStringLiteral("bbCancelar"));
    linha->addWidget(ok);
    linha->addWidget(cancelar);
    lay->addLayout(linha);
}

inline QComboBox* porta(QWidget* pai, const QStringList& lista, const QString& texto = QString())
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QStringLiteral("cbPorta"));
    c->setEditable(true);
    c->addItems(lista);
    c->setEditText(texto);
    return c;
}

}  // namespace config_impressoras

namespace ci = config_impressoras;
