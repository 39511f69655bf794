#!/usr/bin/env python3
# Writes the workbooks of this folder as a spreadsheet program saves them:
# each sheet below as a flat OpenDocument file, which LibreOffice Calc opens,
# works out and saves as Excel 97-2003 (.xls). Run by hand where Calc is
# installed (Debian: libreoffice-calc); the .xls files are committed, the tests
# need no Calc.
#   python3 make.py
import os, subprocess, tempfile
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))

# A cell: a text, a number, ('=', formula), ('date', 'YYYY-MM-DD') or None.
def cell(c):
    if c is None:
        return '<table:table-cell/>'
    if isinstance(c, tuple) and c[0] == '=':
        return '<table:table-cell table:formula=%s/>' % quoteattr('of:' + c[1])
    if isinstance(c, tuple) and c[0] == 'date=':
        return '<table:table-cell table:style-name="date" table:formula=%s/>' % quoteattr('of:' + c[1])
    if isinstance(c, tuple) and c[0] == 'date':
        return ('<table:table-cell table:style-name="date" office:value-type="date" office:date-value="%s"/>'
                % c[1])
    if isinstance(c, (int, float)):
        return '<table:table-cell office:value-type="float" office:value="%r"/>' % c
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % escape(c)

def sheet(rows):
    body = ''.join('<table:table-row>%s</table:table-row>\n' % ''.join(cell(c) for c in r) for r in rows)
    return '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:date-style style:name="ymd"><number:year number:style="long"/><number:text>-</number:text>
<number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
<style:style style:name="date" style:family="table-cell" style:data-style-name="ymd"/>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Sheet1">
%s</table:table></office:spreadsheet></office:body></office:document>
''' % body

LONG_MIXED = ('商品说明ABC123' * 2000)[:20000]
LONG_ASCII = ('Model-X 42; ' * 1000)[:9000]

WORKBOOKS = {
    # Members with figures, names, card numbers and dates worked out by formulas.
    'members-formulas': [
        ['姓名', '卡号', '储值', '生日'],
        ['张三', 'C001', ('=', '5*4'), ('date', '1990-05-17')],
        [('=', '"李"&"四"'), ('=', '"C"&"00"&2'), ('=', '10.5+2'), None],
        ['王五', 'C003', 7, ('date=', 'DATE(1985;1;2)')],
    ],
    # The second card number is made by a formula and repeats the first.
    'members-repeated-card': [
        ['姓名', '卡号'],
        ['甲', 'C001'],
        ['乙', ('=', '"C"&"00"&1')],
    ],
    # A stored value whose formula divides by zero.
    'members-error': [
        ['姓名', '储值'],
        ['甲', 10],
        ['乙', ('=', '1/0')],
    ],
    # Goods whose prices are worked out.
    'goods-formulas': [
        ['名称', '零售价', '进价'],
        ['可乐', ('=', '2.5*4'), ('=', 'ROUND(10/3;2)')],
    ],
    # The second row's purchase price is no number.
    'goods-error': [
        ['名称', '零售价', '进价'],
        ['可乐', 3, 2],
        ['雪碧', 3, ('=', 'ACOS(2)')],  # #NUM!
    ],
    # A margin worked out in a column not imported, its formula copied down
    # past the goods: 0 and #DIV/0! on rows that hold no goods.
    'goods-margins': [
        ['名称', '零售价', '进价', '毛利', '毛利率'],
        ['可乐', 3, 2, ('=', 'B2-C2'), ('=', '(B2-C2)/B2')],
        ['雪碧', 4, 3, ('=', 'B3-C3'), ('=', '(B3-C3)/B3')],
        [None, None, None, ('=', 'B4-C4'), ('=', '(B4-C4)/B4')],
        [None, None, None, ('=', 'B5-C5'), ('=', '(B5-C5)/B5')],
    ],
    # Formula results of every kind beside a formula giving an empty text.
    'formula-results': [
        ['数', '文字', '真假', '空', '日期'],
        [('=', '0.1+0.2'), ('=', 'UPPER("ab")&"中"'), ('=', '1<2'), ('=', '""'), ('date=', 'DATE(2024;2;29)')],
        [('=', '-7.25*2'), ('=', 'REPT("x";300)'), ('=', '1>2'), 'end', ('=', '1E+20')],
    ],
    # Texts longer than a record holds: shared strings going on in CONTINUE records.
    'long-texts': [
        ['名称', '描述'],
        ['茶', LONG_MIXED],
        ['水', LONG_ASCII],
    ],
}

if __name__ == '__main__':
    with tempfile.TemporaryDirectory() as tmp:
        for name, rows in WORKBOOKS.items():
            src = os.path.join(tmp, name + '.fods')
            with open(src, 'w', encoding='utf-8') as f:
                f.write(sheet(rows))
            subprocess.run(['soffice', '--headless', '--convert-to', 'xls', '--outdir', HERE, src], check=True)
