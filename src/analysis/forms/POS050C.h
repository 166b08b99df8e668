#pragma once
// "Cashier Commission Utility": generates one cashier commission run for
// one stock item (the screen of CommRunStart.h; rules in SysCashierComm),
// kind "POS050C".
#include "CommRunStart.h"

struct TCashierCommInput;

class TfrmPOS050C : public TfrmCommRunStart {
    Q_OBJECT
public:
    explicit TfrmPOS050C(QWidget* parent = nullptr);

    QLineEdit* edCom;
    QLineEdit* edStockCode;
    QToolButton* btnStockSearch;
    QLineEdit* edBPExcl;
    QLineEdit* edBPIncl;
    QLineEdit* edDesc;

    // The chosen item's VAT code and description, and the VAT rate used
    // for the base prices.
    QString sVatCode, sDesc;
    double sVatRate = 0;

    // Leaving an edit; false when the focus stays in it.
    bool StockCodeExit();
    bool BasePriceExclExit();
    bool BasePriceInclExit();
    void SearchStockItem();
    // Reads the item of the stock code edit; false (shown) when not found.
    bool LoadStockItem();
    TCashierCommInput ReadInput() const;

protected:
    TSalesCommRefusal Validate() const override;
    // The run saves the description of the code in the edit.
    bool ReadyToRun() override;
    int Run(const TSalesCommProgress& progress) override;
    void Preset() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepFocus(QWidget* w);
    QString m_itemCode;   // the stock code sVatCode and sDesc belong to
};
