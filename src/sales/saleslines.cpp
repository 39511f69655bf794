/*
 * Lists the visible sales-line fields in grid order with their captions. Goods captions, the
 * zbianhao caption and the kind caption come from the settings file with built-in defaults; the
 * others are fixed text.
 */
#include "sales/saleslines.h"

#include "core/data/dm.h"

QList<SalesLineField> SalesLineFields() {
    const IniFile& ini = dm->RzRegIniFile1;
    return {{"spmingcheng", ini.readString("sp", "mingcheng", "商品名称")},
            {"spguige", ini.readString("sp", "guige", "商品规格")},
            {"spxinghao", ini.readString("sp", "xinghao", "商品型号")},
            {"spyanse", ini.readString("sp", "yanse", "商品颜色")},
            {"danjia", "单价"},
            {"zhekou", "折扣"},
            {"shuliang", "数量"},
            {"xjjine", "小计金额"},
            {"sfpf", ini.readString("xs", "name", "销售方式")},
            {"xjjf", "客户积分"},
            {"xh", "计算规格"},
            {"zdyms", "描述"},
            {"zbianhao", ini.readString("sp", "zbianhao", "自编号")},
            {"spdanwei", "单位"}};
}
