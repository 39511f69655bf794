#!/usr/bin/env python3
# Writes the workbooks of this folder as a spreadsheet program saves them:
# each sheet below as a flat OpenDocument file, which LibreOffice Calc opens,
# works out and saves as Excel 97-2003 (.xls). Run by hand where Calc is
# installed (Debian: libreoffice-calc); the .xls files are committed, the tests
# need no Calc. Calc saves no Excel 95 workbook: Gnumeric's ssconvert (Debian:
# gnumeric) saves Calc's workbook as one. Names given make those workbooks alone.
#   python3 make.py [name ...]
import os, subprocess, sys, tempfile
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))

# A cell: a text, a number, ('=', formula), ('=', formula, style) with a
# number style below, ('date=', formula), ('date', 'YYYY-MM-DD'),
# ('blank', style) for an empty cell that is formatted, ('gap', n) for n
# empty cells, or None. A row may be ('rows', n): n empty rows.
def cell(c):
    if c is None:
        return '<table:table-cell/>'
    if isinstance(c, tuple) and c[0] == 'gap':
        return '<table:table-cell table:number-columns-repeated="%d"/>' % c[1]
    if isinstance(c, tuple) and c[0] == 'blank':
        return '<table:table-cell table:style-name="%s"/>' % c[1]
    if isinstance(c, tuple) and c[0] == '=':
        style = ' table:style-name="%s"' % c[2] if len(c) > 2 else ''
        return '<table:table-cell%s table:formula=%s/>' % (style, quoteattr('of:' + c[1]))
    if isinstance(c, tuple) and c[0] == 'date=':
        return '<table:table-cell table:style-name="date" table:formula=%s/>' % quoteattr('of:' + c[1])
    if isinstance(c, tuple) and c[0] == 'date':
        return ('<table:table-cell table:style-name="date" office:value-type="date" office:date-value="%s"/>'
                % c[1])
    if isinstance(c, (int, float)):
        return '<table:table-cell office:value-type="float" office:value="%r"/>' % c
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % escape(c)

def row(r):
    if isinstance(r, tuple) and r[0] == 'rows':
        return '<table:table-row table:number-rows-repeated="%d"><table:table-cell/></table:table-row>\n' % r[1]
    return '<table:table-row>%s</table:table-row>\n' % ''.join(cell(c) for c in r)

def sheet(rows):
    body = ''.join(row(r) for r in rows)
    return '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:date-style style:name="ymd"><number:year number:style="long"/><number:text>-</number:text>
<number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
<number:number-style style:name="n2"><number:number number:decimal-places="2" number:min-integer-digits="1"/></number:number-style>
<number:number-style style:name="n1"><number:number number:decimal-places="1" number:min-integer-digits="1"/></number:number-style>
<style:style style:name="date" style:family="table-cell" style:data-style-name="ymd"/>
<style:style style:name="0.00" style:family="table-cell" style:data-style-name="n2"/>
<style:style style:name="0.0" style:family="table-cell" style:data-style-name="n1"/>
<style:style style:name="yellow" style:family="table-cell"><style:table-cell-properties fo:background-color="#ffff00"/></style:style>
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
    # Two members whose figures are worked out under the formats 0.00 and
    # 0.0, the formulas copied down two rows past them; the mobile number's
    # formula gives an empty text where there is no member.
    'members-filled-down': [
        ['姓名', '卡号', '储值', '可用积分', '手机'],
    ] + [[name, card, ('=', value, '0.00'), ('=', 'IF(A%d="";0;2/3)' % r, '0.0'),
          ('=', 'IF(A%d="";"";"1390000000"&ROW())' % r)]
         for r, name, card, value in [(2, '张三', 'C001', '10/3'), (3, '李四', 'C002', '100/7'),
                                      (4, None, None, 'IF(A4="";0;1)'), (5, None, None, 'IF(A5="";0;1)')]],
    # Two goods whose prices are worked out under the format 0.00, the
    # wholesale price's formula copied down two rows past them, where it
    # gives an empty text.
    'goods-filled-down': [
        ['名称', '条码', '零售价', '进价', '批发价'],
    ] + [[name, code, price, cost, ('=', 'IF(A%d="";"";C%d*0.8)' % (r, r), '0.00')]
         for r, name, code, price, cost in [
             (2, '可乐', '6901234567890', ('=', '10/3', '0.00'), ('=', '100/7', '0.00')),
             (3, '雪碧', '6901234567891', ('=', '25/3', '0.00'), ('=', '20/7', '0.00')),
             (4, None, None, None, None), (5, None, None, None, None)]],
    # A stored value whose formula gives an empty text on a member's row; a
    # mobile number likewise, which stays empty.
    'members-empty-result': [
        ['姓名', '储值', '手机'],
        ['甲', 10, ('=', 'IF(B2>0;"";"x")')],
        ['乙', ('=', 'IF(A3="乙";"";1)'), '13900000001'],
    ],
    # Two members and one formatted empty cell far down the sheet: in row
    # 65,536 of column 64, and of the last column (256).
    'members-formatted-far': [
        ['姓名', '卡号'], ['甲', 'C1'], ['乙', 'C2'], ('rows', 65532), [('gap', 63), ('blank', 'yellow')],
    ],
    'members-formatted-last-column': [
        ['姓名', '卡号'], ['甲', 'C1'], ['乙', 'C2'], ('rows', 65532), [('gap', 255), ('blank', 'yellow')],
    ],
    # Members with their mobile numbers in the sheet's last column (256).
    'last-column': [
        ['姓名', ('gap', 254), '手机'],
        ['甲', ('gap', 254), '13900000001'],
        ['乙', ('gap', 254), '13900000002'],
    ],
    # A value in the last cell of the sheet: 65,536 rows of 256 columns.
    'too-large': [
        ['名称'], ('rows', 65534), [('gap', 255), 'x'],
    ],
    # Numbers of 16 digits and more, which a sheet shows to 15.
    'long-numbers': [
        ['条码', '数'],
        [6901234567890123, 1234567890123456789],
        [12345678901234567890, 0.1234567890123456789],
    ],
    # Two members, saved as Excel 95.
    'members-excel95': [
        ['姓名', '卡号'], ['甲', 'C1'], ['乙', 'C2'],
    ],
}

# The workbooks saved as Excel 95 besides.
EXCEL95 = {'members-excel95'}

if __name__ == '__main__':
    wanted = sys.argv[1:] or list(WORKBOOKS)
    with tempfile.TemporaryDirectory() as tmp:
        for name in wanted:
            src = os.path.join(tmp, name + '.fods')
            with open(src, 'w', encoding='utf-8') as f:
                f.write(sheet(WORKBOOKS[name]))
            out = tmp if name in EXCEL95 else HERE
            subprocess.run(['soffice', '--headless', '--convert-to', 'xls:MS Excel 97', '--outdir', out, src],
                           check=True)
            if name in EXCEL95:
                subprocess.run(['ssconvert', '-T', 'Gnumeric_Excel:excel_biff7', os.path.join(tmp, name + '.xls'),
                                os.path.join(HERE, name + '.xls')], check=True)
