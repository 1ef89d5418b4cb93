# The skills that skill effects play: one line a node, the lines of one name make one skill.
# SKL:name:start ms:layer:loop limit (0 no limit):offset x:offset y:model file:end ms:looks:action:
# action parameter:turns with the facing (true or false)
SKL:HitFlash:0:2:1:0:0:data/res/world2d/2dmodel/skill/hitflash.2dm:500:looks:action:0:false
SKL:Ink:0:2:0:0:20:data/res/world2d/2dmodel/skill/ink.2dm:4000:looks:action:0:false
SKL:BubbleShield:0:2:0:0:0:data/res/world2d/2dmodel/skill/bubbleshield.2dm:10000:looks:action:0:false
SKL:LevelUp:0:3:1:0:0:data/res/world2d/2dmodel/skill/levelup.2dm:1200:looks:action:0:false
SKL:LevelUp:300:3:1:0:60:data/res/world2d/2dmodel/skill/levelup_text.2dm:1200:looks:action:0:false
SKL:BombPow:0:2:1:0:0:data/res/world2d/2dmodel/skill/bombpow.2dm:600:looks:action:0:false
SKL:ShockWave:0:1:1:40:0:data/res/world2d/2dmodel/skill/shockwave.2dm:600:looks:action:0:true
SKL:Whirlpool:0:1:1:0:0:data/res/world2d/2dmodel/skill/whirlpool.2dm:800:looks:action:0:false
SKL:Whirlpool:200:1:1:0:0:data/res/world2d/2dmodel/skill/whirlpool_spray.2dm:800:looks:action:0:false
SKL:BubbleBurst:0:1:1:0:0:data/res/world2d/2dmodel/skill/bubbleburst.2dm:500:looks:action:0:false
SKL:TailSwipe:0:1:1:50:0:data/res/world2d/2dmodel/skill/tailswipe.2dm:400:looks:action:0:true
SKL:CoralSpikes:0:1:1:0:-20:data/res/world2d/2dmodel/skill/coralspikes.2dm:900:looks:action:0:false
SKL:CoralSpikes:300:1:1:120:-20:data/res/world2d/2dmodel/skill/coralspikes.2dm:900:looks:action:0:true
SKL:TideDash:0:1:1:60:0:data/res/world2d/2dmodel/skill/tidedash.2dm:600:looks:action:0:true
SKL:SonicPing:0:1:1:0:0:data/res/world2d/2dmodel/skill/sonicping.2dm:700:looks:action:0:false
SKL:SeaHeal:0:2:1:0:30:data/res/world2d/2dmodel/skill/seaheal.2dm:800:looks:action:0:false
FILE_END
