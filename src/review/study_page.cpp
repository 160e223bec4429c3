#include "study_page.h"

#include "app_path.h"
#include "study_stats.h"

#include <QJsonDocument>

#include <algorithm>

namespace {

// The notice is hidden by its style and is shown only by the drawing script when the charting
// library is not loaded.
constexpr char kHead[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>学习统计</title><style>
body{font-family:"Noto Sans CJK SC",sans-serif;margin:16px 24px;color:#333;background:#fff}
h1{font-size:22px;color:#0F7FC4;margin:4px 0 12px}
h2{font-size:17px;color:#0F7FC4;margin:22px 0 8px;border-bottom:1px solid #cde3f2;padding-bottom:4px}
.summary{font-size:14px;margin:4px 0}
.empty{font-size:14px;color:#777;padding:8px 0}
.chart{position:relative}
#unavailable{display:none;color:#c0392b;font-size:14px;margin:8px 0}
table{border-collapse:collapse;font-size:13px;margin:6px 0}
td,th{border:1px solid #cde3f2;padding:3px 8px;text-align:right}
th{background:#eef6fc}td:first-child,th:first-child{text-align:left}
a.chapter{color:#0F7FC4;cursor:pointer;text-decoration:underline}
</style></head><body><h1>学习统计</h1>
<div id="unavailable">图表组件不可用，下面以表格列出各项数字。</div>
)";

// Draws every section that has numbers: with the charting library when it is there, else as
// tables. The calendar of the days is drawn by hand, as the library has no such chart.
constexpr char kDraw[] = R"(<script>(function(s){
var charts=typeof Chart!=='undefined';
function el(id){return document.getElementById(id);}
function pct(a,b){return b?Math.round(a*1000/b)/10:0;}
function chapter(id){location.href='http://kvchapter'+id;}
// A chapter's whole row answers a click, its title too: a chapter at 0 % has no bar to click.
function rows(list){return {onClick:function(e,hit,c){var i=hit.length?hit[0].index:
  Math.round(c.scales.y.getValueForPixel(e.y));if(i>=0&&i<list.length)chapter(list[i].id);},
 onHover:function(e){e.native.target.style.cursor='pointer';}};}
function table(holder,head,rows,linkOf){holder.style.height='auto';var t=document.createElement('table');
 var h=t.insertRow();head.forEach(function(x){var c=document.createElement('th');c.textContent=x;h.appendChild(c);});
 rows.forEach(function(r,i){var row=t.insertRow();r.forEach(function(x,j){var c=row.insertCell();
  if(j===0&&linkOf){var a=document.createElement('a');a.className='chapter';a.textContent=x;
   a.onclick=function(){chapter(linkOf(i));};c.appendChild(a);}else c.textContent=x;});});
 holder.appendChild(t);}
var answered=s.chapters.filter(function(c){return c.answered>0;});
var shown=answered.slice(0,30);
if(charts){Chart.defaults.animation=false;Chart.defaults.maintainAspectRatio=false;
 Chart.defaults.font.family='"Noto Sans CJK SC",sans-serif';}
else{el('unavailable').style.display='block';
 // The tables take the place of the charts; the calendar is drawn all the same.
 ['scores','accuracy','coverage','recall'].forEach(function(id){if(el(id))el(id).style.display='none';});}
// The pass line is drawn as a mark at each paper too, so that a first paper shows it.
if(el('scores')){var titles={};s.papers.forEach(function(p){p.parts.forEach(function(q){titles[q.id]=q.title;});});
 var labels=s.papers.map(function(p){return p.time.substr(5,11).replace('T',' ');});
 if(charts){var colours=['#2e86de','#10ac84','#ee5253','#ff9f43','#8e44ad'];var sets=[
  {label:'总分',data:s.papers.map(function(p){return p.total;}),borderColor:'#0F7FC4',backgroundColor:'#0F7FC4',borderWidth:3},
  {label:'及格线',data:s.papers.map(function(p){return p.passLine;}),borderColor:'#c0392b',borderDash:[6,4],pointStyle:'line',pointRadius:14,borderWidth:1.5}];
  Object.keys(titles).forEach(function(id,i){sets.push({label:titles[id],borderWidth:1.5,
   borderColor:colours[i%colours.length],backgroundColor:colours[i%colours.length],
   data:s.papers.map(function(p){var q=p.parts.filter(function(x){return String(x.id)===id;})[0];return q?q.points:null;})});});
  new Chart(el('scores'),{type:'line',data:{labels:labels,datasets:sets},options:{scales:{x:{offset:true},y:{beginAtZero:true,
   suggestedMax:Math.max.apply(null,s.papers.map(function(p){return p.available;}))}}}});}
 else table(el('scores').parentNode,['交卷时间','总分','及格线'].concat(Object.keys(titles).map(function(id){return titles[id];})),
  s.papers.map(function(p,i){return [labels[i],p.total,p.passLine].concat(Object.keys(titles).map(function(id){
   var q=p.parts.filter(function(x){return String(x.id)===id;})[0];return q?q.points:'';}));}));}
if(el('accuracy')){if(charts){el('accuracy').parentNode.style.height=(60+shown.length*26)+'px';
  new Chart(el('accuracy'),{type:'bar',data:{labels:shown.map(function(c){return c.title;}),
   datasets:[{label:'正确率（%）',data:shown.map(function(c){return pct(c.right,c.answered);}),backgroundColor:'#54a0ff'}]},
   options:Object.assign({indexAxis:'y',scales:{x:{min:0,max:100}}},rows(shown))});}
 else table(el('accuracy').parentNode,['章节','已答题数','答对','正确率'],
  answered.map(function(c){return [c.title,c.answered,c.right,pct(c.right,c.answered)+'%'];}),
  function(i){return answered[i].id;});}
if(el('days')){var cv=el('days'),g=cv.getContext('2d'),cell=14,gap=3,left=24,top=4;
 var first=new Date(s.days[0].date+'T00:00:00');var offset=(first.getDay()+6)%7;
 var most=Math.max.apply(null,s.days.map(function(d){return d.answers;}));
 var shades=['#ebedf0','#c6e2f7','#7fbfeb','#3a94d6','#0F5F9C'];
 cv.width=left+13*(cell+gap);cv.height=top+7*(cell+gap);
 g.fillStyle='#777';g.font='11px sans-serif';['一','三','五','日'].forEach(function(d,i){g.fillText(d,2,top+[0,2,4,6][i]*(cell+gap)+cell-2);});
 s.days.forEach(function(d,i){var n=i+offset,x=left+Math.floor(n/7)*(cell+gap),y=top+(n%7)*(cell+gap);
  g.fillStyle=shades[d.answers?Math.min(4,1+Math.floor(3*d.answers/most)):0];g.fillRect(x,y,cell,cell);});
 var legend=el('daysLegend');if(legend)legend.textContent='近 12 周共答题 '+s.days.reduce(function(a,d){return a+d.answers;},0)+
  ' 次，今天 '+s.days[s.days.length-1].answers+' 次；颜色越深，当天答题越多（最多 '+most+' 次）。';
 if(!charts)table(cv.parentNode,['日期','答题数'],s.days.filter(function(d){return d.answers;}).map(function(d){return [d.date,d.answers];}));}
if(el('coverage')){var all=s.chapters.slice(0,30);if(charts){el('coverage').parentNode.style.height=(60+all.length*26)+'px';
  new Chart(el('coverage'),{type:'bar',data:{labels:all.map(function(c){return c.title;}),datasets:[
   {label:'已答',data:all.map(function(c){return Math.min(c.answered,c.questions);}),backgroundColor:'#10ac84'},
   {label:'未答',data:all.map(function(c){return Math.max(0,c.questions-c.answered);}),backgroundColor:'#dfe6e9'}]},
   options:Object.assign({indexAxis:'y',scales:{x:{stacked:true,beginAtZero:true,ticks:{precision:0}},
    y:{stacked:true}}},rows(all))});}
 else table(el('coverage').parentNode,['章节','已答题数','题数','覆盖'],
  s.chapters.map(function(c){return [c.title,c.answered,c.questions,pct(Math.min(c.answered,c.questions),c.questions)+'%'];}),
  function(i){return s.chapters[i].id;});}
if(el('recall')){var names=['50%以下','50%–70%','70%–90%','90%–95%','95%以上'];
 if(charts)new Chart(el('recall'),{type:'bar',data:{labels:names,datasets:[{label:'题数',data:s.recall,
  backgroundColor:['#ee5253','#ff9f43','#feca57','#48dbfb','#10ac84']}]},
  options:{plugins:{legend:{display:false}},scales:{y:{beginAtZero:true,ticks:{precision:0}}}}});
 else table(el('recall').parentNode,['预测记忆','题数'],names.map(function(n,i){return [n,s.recall[i]];}));}
})(STATS);</script></body></html>
)";

// The canvas id must be one the drawing script looks for (scores, accuracy, days, coverage,
// recall); a non-empty `empty` text replaces the canvas, so the script finds no element and skips
// that section. `above` is HTML-escaped, while title and empty are written as given.
QByteArray section(const char* title, const QString& empty, const char* canvas, int height,
                   const QString& above = {}) {
    QByteArray html = QByteArray("<h2>") + title + "</h2>";
    if (!above.isEmpty())
        html += "<div class=\"summary\">" + above.toHtmlEscaped().toUtf8() + "</div>";
    if (!empty.isEmpty())
        return html + "<div class=\"empty\">" + empty.toUtf8() + "</div>\n";
    // The height is only the starting size: the accuracy and coverage charts reset it to 60 px
    // plus 26 px a row, so 30 chapters take 840 px.
    return html + "<div class=\"chart\" style=\"height:" + QByteArray::number(height) +
           "px\"><canvas id=\"" + canvas + "\"></canvas></div>\n";
}

}  // namespace

QByteArray StudyStatsPage(const StudyStats& stats, const QByteArray& chartScript) {
    // This decides, for accuracy, coverage and recall alike, whether they get a canvas or the
    // shared note.
    const bool anyAnswer = std::any_of(stats.chapters.cbegin(), stats.chapters.cend(),
                                       [](const ChapterProgress& c) { return c.answered > 0; });
    // Without a day that has answers no calendar canvas is written, which also keeps the script
    // from reading the first of the days.
    const bool anyDay = std::any_of(stats.days.cbegin(), stats.days.cend(),
                                    [](const DayActivity& d) { return d.answers > 0; });
    qint64 answered = 0, questions = 0;
    for (const ChapterProgress& c : stats.chapters) {
        // The count is capped per chapter, so a chapter with 12 answers among 10 questions counts
        // 10.
        answered += std::min(c.answered, c.questions);
        questions += c.questions;
    }
    const QString nothingAnswered =
        anyAnswer ? QString()
                  : QStringLiteral("还没有答过题。做章节练习或模拟考试后，这里会有数字。");

    QByteArray html(kHead);
    // The script labels each paper by characters 5 to 15 of its time, with T turned into a space,
    // and draws the pass line as marks at each paper plus one line per part title.
    html += section("模拟考试成绩",
                    stats.papers.isEmpty()
                        ? QStringLiteral("还没有交卷的模拟考试。每次交卷后的成绩都会记在这里。")
                        : QString(),
                    "scores", 300);
    // The script charts only the first 30 answered chapters, while its fallback table lists every
    // answered chapter; a click anywhere on a row's height opens the chapter, taking the index
    // from the y pixel when no bar is hit.
    html +=
        section("各章正确率（由低到高，点击章节去练习）", nothingAnswered, "accuracy", 120,
                anyAnswer ? QStringLiteral("正确率：已答的题中最近一次答对的比例。") : QString());
    // The calendar has 13 columns of 7 rows, Monday first, and the offset (getDay() + 6) % 7 puts
    // a first day that is a Wednesday in row 2. A day's shade is 1 + floor(3 × answers / most),
    // capped at 4: with a busiest day of 20, 20 answers give 4, 10 give 2 and 1 gives 1, while no
    // answers give the grey 0.
    html += section("每日答题（近 12 周）",
                    anyDay ? QString() : QStringLiteral("近 12 周还没有答题。"), "days", 130);
    // The drawing script fills this with the total over the days and the count of the last day,
    // taken as today.
    if (anyDay)
        html += "<div class=\"summary\" id=\"daysLegend\"></div>\n";
    // The count under the title shows even when nothing is answered; the chart stacks answered
    // (capped at the questions) and unanswered for the first 30 chapters, and the fallback table
    // lists them all.
    html += section("题库覆盖", nothingAnswered, "coverage", 120,
                    QStringLiteral("已答 %1 题，题库共 %2 题。").arg(answered).arg(questions));
    // The recall chart draws the five counts of stats.recall as bins below 50%, 50–70%, 70–90%,
    // 90–95% and above 95%.
    QString ahead = QStringLiteral("未来 7 天需要复习：%1 题。").arg(stats.due7);
    if (stats.examDay)
        ahead += QStringLiteral("下面是已答各题在考试日（%1）的预测记忆。")
                     .arg(stats.examDay->toString(Qt::ISODate));
    else
        ahead += QStringLiteral("下面是已答各题今天的预测记忆。");
    html += section("复习", nothingAnswered, "recall", 220, anyAnswer ? ahead : QString());

    // The library is inlined with any `</script` inside it turned into `<\/script`, so it cannot
    // end its own element early; with no script, Chart stays undefined and the page falls back to
    // tables.
    if (!chartScript.isEmpty())
        html +=
            "<script>" + QByteArray(chartScript).replace("</script", "<\\/script") + "</script>\n";
    const QByteArray json = QJsonDocument(StudyStatsJson(stats)).toJson(QJsonDocument::Compact);
    // STATS occurs once in kDraw, as the argument of the wrapping function, so the JSON becomes
    // the object s that the script reads; `</` in it is escaped for the same reason as the
    // library.
    html += QByteArray(kDraw).replace("STATS", QByteArray(json).replace("</", "<\\/"));
    return html;
}

qint64 ChapterOfLink(const QString& url) {
    static const QString prefix = QStringLiteral("http://kvchapter");
    if (!url.startsWith(prefix))
        return 0;
    QString id = url.mid(prefix.size());
    if (id.endsWith(QLatin1Char('/')))
        id.chop(1);
    return id.toLongLong();
}

QString ChartScriptPath() {
    return AppPath() + QStringLiteral("js/chart.min.js");
}
